/*
 * Maps names and texts to numeric codes: data type names by their position in a fixed list, and
 * SNMPv3 settings by fixed upper-case keys. It also checks that a name is made of ASCII letters
 * and digits only.
 */
#include "common/codes.h"

namespace tessaro {

const QStringList &dataTypeNames()
{
    // The position in this list is the code, so reordering or inserting entries changes every code
    // after them.
    static const QStringList names = {
        QStringLiteral("Byte"),
        QStringLiteral("Int 1 byte"),
        QStringLiteral("Int 2 bytes"),
        QStringLiteral("Int 4 bytes"),
        QStringLiteral("Int 8 bytes"),
        QStringLiteral("Octet String"),
        QStringLiteral("Float to Int 1 byte"),
        QStringLiteral("Float to Int 2 bytes"),
        QStringLiteral("Float to Int 4 bytes"),
        QStringLiteral("Float to Int 8 bytes"),
    };
    return names;
}

int dataTypeCode(QStringView name)
{
    const QStringList &names = dataTypeNames();
    for (int i = 0; i < names.size(); ++i) {
        if (name.compare(names[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    // An unknown name gives 0, the same code as "Byte".
    return 0;
}

int snmpSecurityLevelCode(QStringView text)
{
    // Trimming and upper-casing make " auth priv " give 2.
    const QString key = text.trimmed().toString().toUpper();
    if (key == u"AUTH NOPRIV")
        return 1;
    if (key == u"AUTH PRIV")
        return 2;
    return 0;
}

int snmpAuthenticationCode(QStringView text)
{
    return text.trimmed().toString().toUpper() == u"SHA" ? 1 : 0;
}

int snmpPrivacyCode(QStringView text)
{
    return text.trimmed().toString().toUpper() == u"AES" ? 1 : 0;
}

bool isPlainName(QStringView text, bool requireLowerStart)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!ok)
            return false;
    }
    // An empty text passes even with requireLowerStart, since the loop has nothing to reject.
    if (requireLowerStart && !text.isEmpty()) {
        const char16_t first = text.front().unicode();
        return first >= u'a' && first <= u'z';
    }
    return true;
}

} // namespace tessaro
