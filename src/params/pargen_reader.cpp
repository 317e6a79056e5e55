/*
 * Wraps a parsed ParGen.xml so callers can read single keys with their own fallbacks. load returns
 * either an empty reader, whose root stays null after a missing file, or one holding the document
 * and its root. integer and flag are built on text().
 */
#include "params/pargen_reader.h"

#include "common/number_conversion.h"
#include "common/xml_file.h"

#include <QFileInfo>

namespace tessaro {

Result<ParGenReader> ParGenReader::load(const QString &path)
{
    ParGenReader reader;
    if (!QFileInfo::exists(path))
        return reader;
    auto document = readXmlFile(path);
    if (!document)
        return document.error();
    reader.m_exists = true;
    reader.m_document = document.value();
    reader.m_root = documentRoot(reader.m_document);
    return reader;
}

std::optional<QString> ParGenReader::text(const QString &key) const
{
    return childText(m_root, key);
}

QString ParGenReader::text(const QString &key, const QString &fallback) const
{
    return text(key).value_or(fallback);
}

qint32 ParGenReader::integer(const QString &key, qint32 fallback) const
{
    const auto value = text(key);
    if (!value)
        return fallback;
    return parseWholeNumber(*value).value_or(fallback);
}

bool ParGenReader::flag(const QString &key, bool fallback) const
{
    const auto value = text(key);
    if (!value)
        return fallback;
    // Any other text, such as "true" or " 1", reads as off rather than as the fallback.
    return *value == u"1";
}

} // namespace tessaro
