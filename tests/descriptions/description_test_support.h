#pragma once

#include "descriptions/gsdml_writer.h"
#include "support/test_support.h"

#include <QDir>
#include <QString>

#include <initializer_list>
#include <utility>

namespace tessaro::test {

// The identity the goldens in tests/data/descriptions are made with (not the build settings).
inline descriptions::ProfinetIdentity goldenIdentity(ModelType type)
{
    return {0x0A5C, quint16(0x0100 + type), QStringLiteral("Varnel")};
}

inline QString descriptionData(const QString &name)
{
    return QDir(dataDir()).filePath(QStringLiteral("descriptions/") + name);
}

// Writes <Par_Gen> with the given keys into folder/ParGen.xml.
inline void writeKeys(const QString &folder, std::initializer_list<std::pair<const char *, const char *>> keys)
{
    QByteArray xml = "<Par_Gen>";
    for (const auto &[key, value] : keys)
        xml += QByteArray("<") + key + ">" + value + "</" + key + ">";
    writeAll(QDir(folder).filePath(QStringLiteral("ParGen.xml")), xml + "</Par_Gen>");
}

} // namespace tessaro::test
