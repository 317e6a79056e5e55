#include "common/xml_file.h"

#include "common/atomic_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace tessaro {

Result<QDomDocument> parseXml(const QByteArray &data, const QString &nameForErrors)
{
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(data, &message, &line, &column)) {
        const QString where = nameForErrors.isEmpty() ? QString() : nameForErrors + QStringLiteral(": ");
        Error error(QCoreApplication::translate("tessaro", "%1%2 (line %3, column %4)")
                        .arg(where, message)
                        .arg(line)
                        .arg(column));
        error.file = nameForErrors;
        return error;
    }
    return document;
}

Result<QDomDocument> readXmlFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Error error(QCoreApplication::translate("tessaro", "Cannot open %1: %2").arg(path, file.errorString()));
        error.file = path;
        return error;
    }
    return parseXml(file.readAll(), QFileInfo(path).fileName());
}

QDomElement documentRoot(const QDomDocument &document)
{
    return document.firstChild().toElement();
}

QDomElement childElement(const QDomElement &parent, const QString &name)
{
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
    if (!text.isEmpty())
        element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
    return element;
}

QByteArray serializeXml(const QDomDocument &document)
{
    // With indent -1 the DOM still ends top-level nodes with a line break; the files carry none.
    QByteArray text = document.toByteArray(-1);
    while (text.endsWith('\n'))
        text.chop(1);
    return text;
}

Status writeXmlFile(const QString &path, const QDomDocument &document)
{
    return writeFileAtomically(path, serializeXml(document));
}

} // namespace tessaro
