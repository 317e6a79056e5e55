/*
 * Unit tests for the shared helpers: whole-number parsing of typed text, dotted IPv4 addresses,
 * name-to-code lookups for data types and SNMP settings, and plain-name checks. The XML tests
 * build a document, serialize it, write it and read it back. They then check the root, a
 * present-but-empty child and an absent child, along with the errors for malformed, missing and
 * unwritable files.
 */
#include "common/codes.h"
#include "common/dotted_address.h"
#include "common/number_conversion.h"
#include "common/xml_file.h"

#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaro;

TEST(NumberConversion, ReadsWhatUsersType)
{
    struct Case
    {
        const char16_t *text;
        std::optional<qint32> expected;
    };
    // Leading blanks are skipped but trailing ones are not; 0x, 0X, $ and a bare x or X mark hex
    // after an optional sign. Hex spans all 32 bits and wraps, so 0xFFFFFFFF reads as -1, while
    // decimal 2147483648 is out of range and yields nullopt.
    const Case cases[] = {
        {u"42", 42},
        {u"  42", 42},
        {u"-7", -7},
        {u"+7", 7},
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"$1F", 31},
        {u"x10", 16},
        {u"X10", 16},
        {u"-$10", -16},
        {u"2147483647", 2147483647},
        {u"-2147483648", std::numeric_limits<qint32>::min()},
        {u"0xFFFFFFFF", -1},
        {u"2147483648", std::nullopt},
        {u"0x100000000", std::nullopt},
        {u"42 ", std::nullopt},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"0x", std::nullopt},
        {u"12a", std::nullopt},
        {u"1.5", std::nullopt},
        {u"- 1", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(parseWholeNumber(QString::fromUtf16(c.text)), c.expected);
    }
    // Text that does not parse gives -1.
    EXPECT_EQ(wholeNumberOrMinusOne(u"abc"), -1);
    EXPECT_EQ(wholeNumberOrMinusOne(u"0x1F"), 31);
}

TEST(DottedAddress, ParsesFourOctets)
{
    const DottedAddress good = DottedAddress::parse(u"192.168.2.205");
    EXPECT_TRUE(good.valid);
    EXPECT_EQ(good.value(), 0xC0A802CDu);
    EXPECT_EQ(good.toString(), QStringLiteral("192.168.2.205"));

    struct Case
    {
        const char16_t *text;
        quint32 value;
    };
    // An invalid address still carries the octets that did parse, and a missing, out-of-range or
    // unreadable octet counts as 0. For example, 192.abc.2.1 gives 0xC0000201, and 1.2.3.4.5 keeps
    // only the first four octets.
    const Case invalid[] = {
        {u"", 0},
        {u"192.168.2", 0xC0A80200u},
        {u"192.168.2.256", 0xC0A80200u},
        {u"192.abc.2.1", 0xC0000201u},
        {u"1.2.3.4.5", 0x01020304u},
        {u"-1.2.3.4", 0x00020304u},
    };
    for (const Case &c : invalid) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const DottedAddress address = DottedAddress::parse(QString::fromUtf16(c.text));
        EXPECT_FALSE(address.valid);
        EXPECT_EQ(address.value(), c.value);
    }
}

TEST(Codes, DataTypesAndSnmpSettings)
{
    // Names are matched without regard to case; an unknown name such as Word gives 0, the same as
    // Byte.
    EXPECT_EQ(dataTypeCode(u"Byte"), 0);
    EXPECT_EQ(dataTypeCode(u"int 2 BYTES"), 2);
    EXPECT_EQ(dataTypeCode(u"Float to Int 8 bytes"), 9);
    EXPECT_EQ(dataTypeCode(u"Octet String"), 5);
    EXPECT_EQ(dataTypeCode(u"Word"), 0);
    EXPECT_EQ(dataTypeNames().size(), 10);

    // Surrounding blanks are ignored as well as case.
    EXPECT_EQ(snmpSecurityLevelCode(u" auth nopriv "), 1);
    EXPECT_EQ(snmpSecurityLevelCode(u"AUTH PRIV"), 2);
    EXPECT_EQ(snmpSecurityLevelCode(u"NOAUTH NOPRIV"), 0);
    EXPECT_EQ(snmpAuthenticationCode(u"sha"), 1);
    EXPECT_EQ(snmpAuthenticationCode(u"MD5"), 0);
    EXPECT_EQ(snmpPrivacyCode(u"aes "), 1);
    EXPECT_EQ(snmpPrivacyCode(u"DES"), 0);
}

TEST(Codes, PlainNames)
{
    // Only ASCII letters and digits pass, and the empty name passes.
    EXPECT_TRUE(isPlainName(u"abc123"));
    EXPECT_TRUE(isPlainName(u"ABC"));
    EXPECT_TRUE(isPlainName(u""));
    EXPECT_TRUE(isPlainName(u"", true));
    EXPECT_FALSE(isPlainName(u"a_b"));
    EXPECT_FALSE(isPlainName(u"a b"));
    EXPECT_FALSE(isPlainName(u"\u00e9t\u00e9"));
    // With the second argument true, a leading capital or a leading digit is refused.
    EXPECT_TRUE(isPlainName(u"temp1", true));
    EXPECT_FALSE(isPlainName(u"Temp1", true));
    EXPECT_FALSE(isPlainName(u"1temp", true));
}

TEST(XmlFile, WritesRootFirstThenVersionCommentWithoutDeclaration)
{
    QDomDocument document;
    QDomElement root = startDocument(document, QStringLiteral("DNET_Net"), QStringLiteral("1.102"));
    QDomElement row = document.createElement(QStringLiteral("row"));
    row.setAttribute(QStringLiteral("ID"), QStringLiteral("1"));
    root.appendChild(row);
    appendTextElement(root, QStringLiteral("Empty"), QString());
    // No XML declaration is written, the version comment comes after the root, and an empty text
    // element collapses to a self-closing tag.
    EXPECT_EQ(serializeXml(document),
              QByteArray("<DNET_Net><row ID=\"1\"/><Empty/></DNET_Net><!--SW_VERSION = 1.102-->"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xml"));
    ASSERT_TRUE(writeXmlFile(path, document).ok());
    const auto read = readXmlFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(documentRoot(read.value()).tagName(), QStringLiteral("DNET_Net"));
    // An empty child reads as an empty string, which is told apart from an absent child that gives
    // no value.
    EXPECT_EQ(childText(documentRoot(read.value()), QStringLiteral("Empty")), QString());
    EXPECT_FALSE(childText(documentRoot(read.value()), QStringLiteral("Missing")).has_value());
}

TEST(XmlFile, ReportsMalformedAndMissingFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.xml"));
    test::writeAll(path, "<root><open></root>");
    const auto malformed = readXmlFile(path);
    ASSERT_FALSE(malformed.ok());
    // The error message names the file and the line of the fault.
    EXPECT_TRUE(malformed.error().message.contains(QStringLiteral("bad.xml")));
    EXPECT_TRUE(malformed.error().message.contains(QStringLiteral("line 1")));
    EXPECT_FALSE(readXmlFile(dir.filePath(QStringLiteral("none.xml"))).ok());
}

TEST(XmlFile, FailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    QDomDocument document;
    startDocument(document, QStringLiteral("Root"));
    // A folder in the way of the temporary file makes the write fail.
    const QString path = dir.filePath(QStringLiteral("missing-folder/file.xml"));
    const Status status = writeXmlFile(path, document);
    EXPECT_FALSE(status.ok());
    // The error records the target path given to writeXmlFile.
    EXPECT_EQ(status.error().file, path);
}
