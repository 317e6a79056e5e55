#pragma once

#include "support/test_support.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <initializer_list>
#include <utility>

namespace tessaro::test {

using KeyValues = std::initializer_list<std::pair<const char *, const char *>>;

// Writes <Par_Gen> with the given keys into folder/ParGen.xml and returns its path.
inline QString writeParGen(const QString &folder, KeyValues keys)
{
    QByteArray xml = "<Par_Gen>";
    for (const auto &[key, value] : keys)
        xml += QByteArray("<") + key + ">" + value + "</" + key + ">";
    xml += "</Par_Gen><!--SW_VERSION = 1.000-->";
    const QString path = QDir(folder).filePath(QStringLiteral("ParGen.xml"));
    writeAll(path, xml);
    return path;
}

} // namespace tessaro::test
