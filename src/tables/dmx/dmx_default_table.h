#pragma once

#include "project/model_catalogue.h"
#include "tables/project_table.h"

namespace tessaro::tables::dmx {

inline const QString kDmxDefaultFile = QStringLiteral("DMX_Default_Values.xml");
inline constexpr int kDmxChannels = 512; // channels of a DMX universe

// The DMX default values (model types 22, 29): one row per channel with the value the gateway
// sends until the controller says otherwise. Every row is used, checked and written; the
// number of rows is the channel count of ParGen.xml at each showing.
TableSchema dmxDefaultSchema(ModelType type);

// The channel count the grid shows: PROFINET_NB_IN of ParGen.xml kept to 1 ... 512, 512 when
// the file or the key is absent or the text is not a whole number.
int dmxChannelRows(const QString &parGenPath);

// The file as the compiler takes it: all 512 channels, whatever the channel count says (rows
// past the universe are not loaded).
ProjectTable loadDmxChannels(ModelType type, const ProjectState &project);

} // namespace tessaro::tables::dmx
