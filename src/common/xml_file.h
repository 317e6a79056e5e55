#pragma once

#include "common/result.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <optional>

namespace tessaro {

// Reads a project or settings file. A missing file, an unreadable one and malformed XML are
// errors; the message is the reader's own text with the line and column.
Result<QDomDocument> readXmlFile(const QString &path);
Result<QDomDocument> parseXml(const QByteArray &data, const QString &nameForErrors = {});

// The document's first node taken as the root element, as every reader of these files does
// (null when the first node is not an element).
QDomElement documentRoot(const QDomDocument &document);

// First child element of the given name, or a null element.
QDomElement childElement(const QDomElement &parent, const QString &name);
// Text of the first child element of the given name; nullopt when there is no such child.
std::optional<QString> childText(const QDomElement &parent, const QString &name);

// Starts a document the way every project file begins: the root element, followed at
// document level by the comment "SW_VERSION = <version>" when a version is given.
QDomElement startDocument(QDomDocument &document, const QString &rootName, const QString &swVersion = {});
// Appends <name>text</name> to parent and returns it.
QDomElement appendTextElement(QDomElement &parent, const QString &name, const QString &text);

// The file text: no XML declaration, no indentation, UTF-8.
QByteArray serializeXml(const QDomDocument &document);
// serializeXml written atomically.
Status writeXmlFile(const QString &path, const QDomDocument &document);

} // namespace tessaro
