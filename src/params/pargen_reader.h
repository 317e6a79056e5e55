#pragma once

#include "common/result.h"

#include <QDomElement>
#include <QString>

#include <optional>

namespace tessaro {

// Read access to the keys of a project's ParGen.xml for the readers that need a few values
// (compiler, update job, tables). Each key is an element among the root's children.
class ParGenReader
{
public:
    // A missing file is not an error: every read then gives the caller's default.
    // A malformed file is: the reader's error text.
    static Result<ParGenReader> load(const QString &path);

    bool fileExists() const { return m_exists; }
    bool hasRoot() const { return !m_root.isNull(); }

    // Element text, or nullopt when the file or the key is absent.
    std::optional<QString> text(const QString &key) const;
    QString text(const QString &key, const QString &fallback) const;
    // Whole number as the user types them; the fallback when absent or not converting.
    qint32 integer(const QString &key, qint32 fallback) const;
    // Exactly "1" is on; the fallback when the key is absent.
    bool flag(const QString &key, bool fallback) const;

private:
    bool m_exists = false;
    QDomDocument m_document;
    QDomElement m_root;
};

} // namespace tessaro
