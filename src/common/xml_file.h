#pragma once

#include "common/result.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QXmlStreamReader>

#include <optional>

namespace tessaro {

// Limits far above any file the program writes, so that a hostile or broken file cannot
// hang or exhaust the machine: the size of a project, settings or language file and the
// nesting depth of an XML document.
inline constexpr qint64 kMaxProjectFileSize = 16 * 1024 * 1024;
inline constexpr int kMaxXmlDepth = 32;

// The bytes of a project, settings or language file. A file that is not a regular file
// (a FIFO, a device, a folder) or that is larger than kMaxProjectFileSize is refused before
// anything is read from it; the error names the file and the limit.
Result<QByteArray> readProjectFile(const QString &path);

// Whether the bytes are a well-formed XML document the readers can take: element and
// attribute names as XML allows them, no text XML 1.0 cannot carry, nesting no deeper than
// kMaxXmlDepth and one document element. The error names the file, the line and the column.
// Runs as a stream, so a deep or large document costs time in proportion to its size.
Status checkXmlDocument(const QByteArray &data, const QString &nameForErrors);

// The rules of checkXmlDocument that the stream reader does not apply itself, token by token,
// for readers that walk a stream: after each readNext(), accept() raises the reader's error
// on the first token that breaks one (the reader then ends, and reports it as malformed XML).
class XmlStreamGuard
{
public:
    bool accept(QXmlStreamReader &reader);
    bool elementSeen() const { return m_elementSeen; }

private:
    int m_depth = 0;
    bool m_elementSeen = false;
};

// Reads a project or settings file. A missing file, an unreadable one, one refused by the
// guards above and malformed XML are errors; the message names the file, with the line and
// column of malformed XML.
Result<QDomDocument> readXmlFile(const QString &path);
Result<QDomDocument> parseXml(const QByteArray &data, const QString &nameForErrors = {});

// The document element: a declaration, comments or processing instructions before it do not
// hide it (null when the document has no element).
QDomElement documentRoot(const QDomDocument &document);

// First child element of the given name, or a null element.
QDomElement childElement(const QDomElement &parent, const QString &name);
// Text of the first child element of the given name; nullopt when there is no such child.
std::optional<QString> childText(const QDomElement &parent, const QString &name);

// The first character of text that XML 1.0 cannot carry (control characters other than tab,
// line feed and carriage return, lone surrogates, U+FFFE and U+FFFF); nullopt when every
// character can be stored.
std::optional<char32_t> firstUnstorableCharacter(QStringView text);
// "U+0001": how messages name such a character.
QString characterName(char32_t character);

// Starts a document the way every project file begins: the root element, followed at
// document level by the comment "SW_VERSION = <version>" when a version is given.
QDomElement startDocument(QDomDocument &document, const QString &rootName, const QString &swVersion = {});
// Appends <name>text</name> to parent and returns it.
QDomElement appendTextElement(QDomElement &parent, const QString &name, const QString &text);

// The file text: no XML declaration, no indentation, UTF-8.
QByteArray serializeXml(const QDomDocument &document);
// Writes XML text atomically once it has passed checkXmlDocument and the size limit, so no
// writer leaves a file that its reader would refuse.
Status writeXmlBytes(const QString &path, const QByteArray &data);
// serializeXml written through writeXmlBytes.
Status writeXmlFile(const QString &path, const QDomDocument &document);

} // namespace tessaro
