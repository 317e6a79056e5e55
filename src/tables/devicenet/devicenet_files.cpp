/*
 * Reads the two DeviceNet XML files into plain rows without judging their values. Each attribute
 * keeps its text, or nullopt when it is absent, so callers can tell a missing attribute from an
 * empty one. Both readers take the root's child elements by position whatever their names are, cap
 * the list, and treat a file that does not exist as empty rather than as an error.
 */
#include "tables/devicenet/devicenet_files.h"

#include "common/xml_file.h"

#include <QFileInfo>

namespace tessaro::tables::devicenet {

namespace {

std::optional<QString> attribute(const QDomElement &element, const QString &name)
{
    // QDomElement::attribute gives an empty string for an absent attribute, so presence is tested
    // first.
    if (!element.hasAttribute(name))
        return std::nullopt;
    return element.attribute(name);
}

std::optional<QList<OffsetRow>> offsetRows(const QDomElement &node, const QString &name)
{
    const QDomElement group = childElement(node, name);
    // When no such child element is found, the whole direction becomes nullopt, which the loader
    // reports as a missing element.
    if (group.isNull())
        return std::nullopt;
    QList<OffsetRow> rows;
    for (QDomElement row = group.firstChildElement(); !row.isNull() && rows.size() < kMaxBytesPerSlave;
         row = row.nextSiblingElement())
        rows.append({attribute(row, QStringLiteral("Offset")), attribute(row, QStringLiteral("Mnemonic"))});
    return rows;
}

} // namespace

Result<QList<NetworkRow>> readNetworkFile(const QString &path, qsizetype *totalRows)
{
    QList<NetworkRow> rows;
    if (!QFileInfo::exists(path))
        return rows;
    auto document = readXmlFile(path);
    if (!document)
        return document.error();
    const QDomElement root = documentRoot(document.value());
    // Counted in a separate pass over every child, so a file of 70 rows reports 70 here while only
    // 64 rows are returned.
    if (totalRows) {
        *totalRows = 0;
        for (QDomElement row = root.firstChildElement(); !row.isNull(); row = row.nextSiblingElement())
            ++*totalRows;
    }
    for (QDomElement row = root.firstChildElement(); !row.isNull() && rows.size() < kNetworkRows;
         row = row.nextSiblingElement()) {
        rows.append({attribute(row, QStringLiteral("ID")), attribute(row, QStringLiteral("NB_IN")),
                     attribute(row, QStringLiteral("NB_OUT")), attribute(row, QStringLiteral("Reset_DeviceNet")),
                     attribute(row, QStringLiteral("Reset_PROFINET")), attribute(row, QStringLiteral("Mnemonic"))});
    }
    return rows;
}

Result<QList<OffsetNode>> readOffsetsFile(const QString &path)
{
    QList<OffsetNode> nodes;
    if (!QFileInfo::exists(path))
        return nodes;
    auto document = readXmlFile(path);
    if (!document)
        return document.error();
    const QDomElement root = documentRoot(document.value());
    for (QDomElement node = root.firstChildElement(); !node.isNull() && nodes.size() < kNetworkRows;
         node = node.nextSiblingElement())
        nodes.append({offsetRows(node, QStringLiteral("ByteIN")), offsetRows(node, QStringLiteral("ByteOUT"))});
    return nodes;
}

} // namespace tessaro::tables::devicenet
