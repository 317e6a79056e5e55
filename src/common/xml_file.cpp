/*
 * Reads, checks and writes the program's XML files. Reading opens only regular files no larger
 * than kMaxProjectFileSize. It then runs each document through a stream pass, where XmlStreamGuard
 * applies name, character and depth rules, before the document model parses it. Writing serializes
 * the document and runs the same size and stream checks on the exact bytes; only then are they
 * handed to writeFileAtomically, so a written file passes the stream checks its reader applies.
 * Errors carry the file they concern and, for malformed XML, the line and column.
 */
#include "common/xml_file.h"

#include "common/atomic_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessaro {

namespace {

QString tr(const char *text)
{
    // All messages share the translation context tessaro.
    return QCoreApplication::translate("tessaro", text);
}

Error fileError(const QString &file, const QString &message)
{
    Error error(message);
    error.file = file;
    return error;
}

Error notRegular(const QString &path)
{
    return fileError(path, tr("Cannot read %1: it is not a regular file, and only regular files are read.").arg(path));
}

Error tooLarge(const QString &path)
{
    return fileError(
        path,
        tr("Cannot read %1: it is larger than the limit of %2 bytes (16 MB).").arg(path).arg(kMaxProjectFileSize));
}

Error openError(const QString &path, const QString &reason)
{
    return fileError(path, tr("Cannot open %1: %2").arg(path, reason));
}

// Opens the file for reading without ever blocking: a FIFO or a device opened the ordinary
// way would wait for a writer or never end.
Status openRegularFile(const QString &path, QFile &file)
{
#ifdef Q_OS_UNIX
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer. O_CLOEXEC keeps the
    // handle out of child processes.
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return openError(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status = {};
    // The type and size are taken from the opened handle, so they describe the object that will be
    // read rather than whatever the path names later.
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(handle);
        return notRegular(path);
    }
    if (status.st_size > kMaxProjectFileSize) {
        ::close(handle);
        return tooLarge(path);
    }
    // With AutoCloseHandle the QFile closes the handle once it owns it. Until the open succeeds,
    // the handle is closed here.
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return openError(path, file.errorString());
    }
#else
    const QFileInfo info(path);
    // A missing path passes this test and fails at the open below, which names the reason.
    if (info.exists() && !info.isFile())
        return notRegular(path);
    if (info.size() > kMaxProjectFileSize)
        return tooLarge(path);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return openError(path, file.errorString());
#endif
    return Status::success();
}

bool isNameStart(char32_t c)
{
    return c == U':' || c == U'_' || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameCharacter(char32_t c)
{
    return isNameStart(c) || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// An element or attribute name as XML 1.0 allows it. The stream reader checks element names
// but lets anything through in attribute names (NUL, control characters, "@").
bool isXmlName(QStringView name)
{
    bool first = true;
    for (const char32_t c : name.toUcs4()) {
        if (!(first ? isNameStart(c) : isNameCharacter(c)))
            return false;
        first = false;
    }
    // An empty name fails: the loop never runs and first stays true.
    return !first;
}

// A name as a message can show it: characters that cannot be shown are given as U+nnnn.
QString printable(QStringView name)
{
    QString shown;
    for (const char32_t c : name.toUcs4()) {
        // Example: a name holding the character 0x01 is shown with <U+0001> in its place.
        if (c < 0x20 || c == 0x7F)
            shown += QLatin1Char('<') + QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper() +
                     QLatin1Char('>');
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

Error malformed(const QString &name, const QString &reason, const QXmlStreamReader &reader)
{
    // With no name, the message starts straight with the reason.
    const QString where = name.isEmpty() ? QString() : name + QStringLiteral(": ");
    return fileError(
        name, tr("%1%2 (line %3, column %4)").arg(where, reason).arg(reader.lineNumber()).arg(reader.columnNumber()));
}

} // namespace

Result<QByteArray> readProjectFile(const QString &path)
{
    QFile file;
    if (const Status opened = openRegularFile(path, file); !opened)
        return opened.error();
    // The size was judged at the open; a file that grows meanwhile is cut off at the limit.
    QByteArray data = file.read(kMaxProjectFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return openError(path, file.errorString());
    // Reading one byte past the limit is how growth after the open is detected: more than
    // kMaxProjectFileSize bytes read means refusal.
    if (data.size() > kMaxProjectFileSize)
        return tooLarge(path);
    return data;
}

std::optional<char32_t> firstUnstorableCharacter(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A well-formed surrogate pair is one character beyond the BMP and is stored as it is. A
        // surrogate without its partner is returned on its own.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r'))
            return char32_t(u);
    }
    return std::nullopt;
}

QString characterName(char32_t character)
{
    // Padded to at least four hexadecimal digits: 0x1 gives U+0001 and 0x1F600 gives U+1F600.
    return QStringLiteral("U+%1").arg(QString::number(quint32(character), 16).toUpper(), 4, u'0');
}

bool XmlStreamGuard::accept(QXmlStreamReader &reader)
{
    const auto refuse = [&reader](const QString &reason) {
        reader.raiseError(reason);
        return false;
    };
    const auto storable = [&refuse](QStringView text) {
        if (const auto c = firstUnstorableCharacter(text))
            return refuse(tr("the character %1 is not allowed in XML").arg(characterName(*c)));
        return true;
    };
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
        // m_depth counts the elements open at this token. With kMaxXmlDepth at 32, an element that
        // would be the 33rd level is refused.
        m_elementSeen = true;
        if (++m_depth > kMaxXmlDepth)
            return refuse(tr("elements are nested deeper than the limit of %1 levels").arg(kMaxXmlDepth));
        if (!isXmlName(reader.qualifiedName()))
            return refuse(tr("Invalid XML name."));
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            if (!isXmlName(attribute.qualifiedName())) {
                return refuse(
                    tr("the attribute name \"%1\" is not a valid XML name").arg(printable(attribute.qualifiedName())));
            }
            // Attribute values go through the same character check as text.
            if (!storable(attribute.value()))
                return false;
        }
        return true;
    case QXmlStreamReader::EndElement:
        // End tags need no check. The counter goes down so that sibling elements do not add up to
        // depth.
        --m_depth;
        return true;
    case QXmlStreamReader::Characters:
        return storable(reader.text());
    default:
        return true;
    }
}

Status checkXmlDocument(const QByteArray &data, const QString &nameForErrors)
{
    QXmlStreamReader reader(data);
    XmlStreamGuard guard;
    while (!reader.atEnd()) {
        reader.readNext();
        // The return value is not needed: raiseError sets the reader's error, atEnd() then becomes
        // true, and the loop ends on the first refused token.
        guard.accept(reader);
    }
    if (reader.hasError())
        return malformed(nameForErrors, reader.errorString(), reader);
    // This catches a stream pass that ended without an error but never met a start element.
    if (!guard.elementSeen()) {
        const QString name = nameForErrors.isEmpty() ? tr("The document") : nameForErrors;
        return fileError(nameForErrors, tr("%1 holds no XML element.").arg(name));
    }
    return Status::success();
}

Result<QDomDocument> parseXml(const QByteArray &data, const QString &nameForErrors)
{
    // Checked as a stream first: the document model takes time that grows faster than the
    // nesting depth and accepts names XML does not allow.
    if (const Status checked = checkXmlDocument(data, nameForErrors); !checked)
        return checked.error();
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // setContent reports its own message, line and column, which are given in the same form
    // malformed() uses.
    if (!document.setContent(data, &message, &line, &column)) {
        const QString where = nameForErrors.isEmpty() ? QString() : nameForErrors + QStringLiteral(": ");
        return fileError(nameForErrors, tr("%1%2 (line %3, column %4)").arg(where, message).arg(line).arg(column));
    }
    return document;
}

Result<QDomDocument> readXmlFile(const QString &path)
{
    auto data = readProjectFile(path);
    if (!data)
        return data.error();
    // Messages name only the file name, not the full path.
    return parseXml(data.value(), QFileInfo(path).fileName());
}

QDomElement documentRoot(const QDomDocument &document)
{
    return document.documentElement();
}

QDomElement childElement(const QDomElement &parent, const QString &name)
{
    // A null parent gives a null element rather than a lookup on it.
    if (parent.isNull())
        return {};
    return parent.firstChildElement(name);
}

std::optional<QString> childText(const QDomElement &parent, const QString &name)
{
    const QDomElement child = childElement(parent, name);
    if (child.isNull())
        return std::nullopt;
    return child.text();
}

QDomElement startDocument(QDomDocument &document, const QString &rootName, const QString &swVersion)
{
    // Replaces whatever the document held before.
    document = QDomDocument();
    QDomElement root = document.createElement(rootName);
    document.appendChild(root);
    if (!swVersion.isEmpty())
        document.appendChild(document.createComment(QStringLiteral("SW_VERSION = ") + swVersion));
    return root;
}

QDomElement appendTextElement(QDomElement &parent, const QString &name, const QString &text)
{
    QDomDocument document = parent.ownerDocument();
    QDomElement element = document.createElement(name);
    // Empty text adds no text node, so the element has no children.
    if (!text.isEmpty())
        element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
    return element;
}

QByteArray serializeXml(const QDomDocument &document)
{
    // With indent -1 the DOM still ends top-level nodes with a line break; the files carry none.
    QByteArray text = document.toByteArray(-1);
    // Every trailing line break is removed, not just one.
    while (text.endsWith('\n'))
        text.chop(1);
    return text;
}

Status writeXmlBytes(const QString &path, const QByteArray &data)
{
    const QString name = QFileInfo(path).fileName();
    // The size is checked before the stream pass, so oversized data is refused without being
    // parsed.
    if (data.size() > kMaxProjectFileSize) {
        return fileError(path, tr("Cannot write %1: it would be larger than the limit of %2 bytes (16 MB) that the "
                                  "readers accept.")
                                   .arg(path)
                                   .arg(kMaxProjectFileSize));
    }
    if (const Status checked = checkXmlDocument(data, name); !checked) {
        Error error = checked.error();
        // The check names the file by its file name only. The error is rewritten to carry the full
        // path in both the message and the file field.
        error.message = tr("Cannot write %1: its reader would refuse it: %2").arg(path, error.message);
        error.file = path;
        return error;
    }
    return writeFileAtomically(path, data);
}

Status writeXmlFile(const QString &path, const QDomDocument &document)
{
    return writeXmlBytes(path, serializeXml(document));
}

} // namespace tessaro
