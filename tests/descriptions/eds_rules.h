#pragma once

// Reads an electronic data sheet as an INI file, with none of the generator's code, and holds
// it to the rules every sheet must keep.

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaro::test {

// problems() lists the broken rules, one line each: CR LF lines of ASCII; no section or key
// twice; each object list counts its entries and names each index once, in one list only,
// with a section for it, and every object section is listed; object types 7, 8 or 9;
// DataType and AccessType (ro, wo, rw, rwr, rww, const) on every variable and sub-entry;
// SubNumber equal to the sub-entries of each array and record; sub-indexes (hexadecimal after
// "sub") unique and at most 0xFF.
class EdsRules
{
public:
    explicit EdsRules(const QByteArray &bytes) { parse(bytes); }

    QStringList problems() const
    {
        QStringList found = m_problems;
        checkLists(found);
        checkObjects(found);
        return found;
    }
    const QMap<QString, QString> &section(const QString &name) const { return m_sections.find(name.toUpper()).value(); }
    bool has(const QString &name) const { return m_sections.contains(name.toUpper()); }

private:
    void parse(const QByteArray &bytes)
    {
        if (bytes.count('\n') != bytes.count("\r\n"))
            m_problems << QStringLiteral("a line ends without CR LF");
        for (const char c : bytes)
            if (quint8(c) >= 0x80) {
                m_problems << QStringLiteral("a byte outside ASCII");
                break;
            }
        QString current;
        for (const QString &line : QString::fromLatin1(bytes).split(QStringLiteral("\r\n"))) {
            if (line.isEmpty())
                continue;
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                current = line.mid(1, line.size() - 2).toUpper();
                if (m_sections.contains(current))
                    m_problems << QStringLiteral("section [%1] appears twice").arg(current);
                m_sections[current];
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            if (eq <= 0 || current.isEmpty()) {
                m_problems << QStringLiteral("stray line \"%1\"").arg(line);
                continue;
            }
            QMap<QString, QString> &keys = m_sections[current];
            if (keys.contains(line.left(eq)))
                m_problems << QStringLiteral("[%1] has %2 twice").arg(current, line.left(eq));
            keys.insert(line.left(eq), line.mid(eq + 1));
        }
    }

    static std::optional<qint64> number(const QString &text)
    {
        bool ok = false;
        const qint64 value = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)
                                 ? text.mid(2).toLongLong(&ok, 16)
                                 : text.toLongLong(&ok, 10);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    }

    // Each list counts its entries, names each index once, and every index is in one list.
    void checkLists(QStringList &found) const
    {
        QSet<qint64> listed;
        for (const char *list : {"MANDATORYOBJECTS", "OPTIONALOBJECTS", "MANUFACTUREROBJECTS"}) {
            const QString name = QString::fromLatin1(list);
            if (!m_sections.contains(name)) {
                found << QStringLiteral("no [%1]").arg(name);
                continue;
            }
            const QMap<QString, QString> &keys = m_sections.value(name);
            const auto count = number(keys.value(QStringLiteral("SupportedObjects")));
            if (!count || *count != keys.size() - 1)
                found << QStringLiteral("[%1] SupportedObjects is not its number of entries").arg(name);
            for (qint64 k = 1; count && k <= *count; ++k) {
                const auto index = number(keys.value(QString::number(k)));
                if (!index) {
                    found << QStringLiteral("[%1] entry %2 missing").arg(name).arg(k);
                    continue;
                }
                if (listed.contains(*index))
                    found << QStringLiteral("index %1 listed twice").arg(*index, 4, 16);
                listed.insert(*index);
                if (!m_sections.contains(QStringLiteral("%1").arg(*index, 4, 16, QLatin1Char('0')).toUpper()))
                    found << QStringLiteral("no section for listed %1").arg(*index, 4, 16);
            }
        }
        static const QRegularExpression object(QStringLiteral("^[0-9A-F]{4}$"));
        for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it)
            if (object.match(it.key()).hasMatch() && !listed.contains(it.key().toLongLong(nullptr, 16)))
                found << QStringLiteral("section [%1] is in no list").arg(it.key());
    }

    void checkVariable(const QString &name, const QMap<QString, QString> &keys, QStringList &found) const
    {
        static const QStringList access = {QStringLiteral("ro"),  QStringLiteral("wo"),  QStringLiteral("rw"),
                                           QStringLiteral("rwr"), QStringLiteral("rww"), QStringLiteral("const")};
        if (!number(keys.value(QStringLiteral("DataType"))))
            found << QStringLiteral("[%1] has no DataType").arg(name);
        if (!access.contains(keys.value(QStringLiteral("AccessType"))))
            found << QStringLiteral("[%1] has no valid AccessType").arg(name);
    }

    // Object types 7, 8, 9; variables with DataType and AccessType; arrays and records with as
    // many sub-entries as SubNumber says, each sub-index once.
    void checkObjects(QStringList &found) const
    {
        static const QRegularExpression object(QStringLiteral("^([0-9A-F]{4})$"));
        static const QRegularExpression subEntry(QStringLiteral("^([0-9A-F]{4})SUB([0-9A-F]+)$"));
        QHash<QString, QSet<int>> subs;
        for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
            const auto match = subEntry.match(it.key());
            if (!match.hasMatch())
                continue;
            const QString parent = match.captured(1);
            const int sub = match.captured(2).toInt(nullptr, 16);
            if (!m_sections.contains(parent))
                found << QStringLiteral("[%1] has no object").arg(it.key());
            if (sub > 255 || subs[parent].contains(sub))
                found << QStringLiteral("[%1] repeats or overflows a sub-index").arg(it.key());
            subs[parent].insert(sub);
            if (number(it.value().value(QStringLiteral("ObjectType"))).value_or(0) != 7)
                found << QStringLiteral("[%1] is not a variable").arg(it.key());
            checkVariable(it.key(), it.value(), found);
        }
        for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
            if (!object.match(it.key()).hasMatch())
                continue;
            const auto type = number(it.value().value(QStringLiteral("ObjectType")));
            if (type == 7) {
                checkVariable(it.key(), it.value(), found);
                if (subs.contains(it.key()))
                    found << QStringLiteral("variable [%1] has sub-entries").arg(it.key());
            } else if (type == 8 || type == 9) {
                if (number(it.value().value(QStringLiteral("SubNumber"))) != subs.value(it.key()).size())
                    found << QStringLiteral("[%1] SubNumber is not its number of sub-entries").arg(it.key());
            } else {
                found << QStringLiteral("[%1] has no valid ObjectType").arg(it.key());
            }
        }
    }

    QMap<QString, QMap<QString, QString>> m_sections;
    QStringList m_problems;
};

} // namespace tessaro::test
