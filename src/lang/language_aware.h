#pragma once

namespace tessaro {

// A window whose captions come from the text table. Set_Lang copies the current texts into
// its captions, labels, hints and column titles; the main window calls it on every window it
// lists after a language change.
class LanguageAware
{
public:
    virtual ~LanguageAware() = default;
    virtual void Set_Lang() = 0;
};

} // namespace tessaro
