#pragma once

#include <array>

namespace tessaro {

inline constexpr int kTextCount = 2000;

// The English texts built into the program, entry by entry.
const std::array<const char16_t *, kTextCount> &builtinEnglishTexts();

} // namespace tessaro
