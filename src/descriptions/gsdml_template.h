#pragma once

#include <span>

namespace tessaro::descriptions {

// Which files a template line belongs to.
enum class LineRule {
    Always,
    InputItem,        // the input data item; left out when the module has no input data
    OutputItem,       // the output data item; left out when the module has no output data
    StandardTexts,    // text lines of every model but the Modbus masters
    ModbusMasterOnly, // lines only the Modbus master models (4, 25) carry
};

struct TemplateLine
{
    LineRule rule;
    const char *text;
};

// The 167 lines of the GSDML file plus the Modbus master variant lines, in file order.
std::span<const TemplateLine> gsdmlTemplate();

} // namespace tessaro::descriptions
