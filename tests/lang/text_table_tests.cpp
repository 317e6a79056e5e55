/*
 * Tests TextTable, the indexed table of interface texts. The tests cover its built-in English
 * entries and applyLanguageText reading "STR<number> = text" lines over them. They also cover
 * decodeLanguageFile choosing a text encoding, loadLanguage and listLanguageFiles working on .lng
 * files in a folder, and ensureEnglishLanguageFile writing the built-in English out as a file. A
 * language is laid over the built-in English, and entries a file leaves out keep their English
 * text.
 */
#include "lang/text_table.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

bool isBlankEntry(int entry)
{
    // An inclusive range: in(642, 645) covers the four entries 642 to 645.
    const auto in = [entry](int from, int to) { return entry >= from && entry <= to; };
    // These entries hold exactly one blank in the built-in table; every other entry must hold
    // something else.
    return entry == 15 || in(642, 645) || entry == 963 || in(1087, 1099) || in(1104, 1199) || entry == 1210 ||
           in(1231, 1236) || entry == 1238 || entry == 1239 || in(1243, 1599) || in(1609, 1699) || in(1716, 1799) ||
           in(1833, 1899) || in(1939, 1999);
}

} // namespace

TEST(BuiltinTexts, BlankEntriesHoldOneBlank)
{
    const TextTable table;
    // Every entry of the table is checked, so a text moving into or out of the blank set fails
    // here.
    for (int entry = 0; entry < kTextCount; ++entry) {
        SCOPED_TRACE(entry);
        if (isBlankEntry(entry))
            EXPECT_EQ(table.text(entry), QStringLiteral(" "));
        else
            EXPECT_NE(table.text(entry), QStringLiteral(" "));
    }
}

TEST(BuiltinTexts, EdgeBlanksAndAmpersandsAreKept)
{
    const TextTable table;
    EXPECT_EQ(table.text(0), QStringLiteral("Begin"));
    // Leading and trailing blanks belong to the text and must survive; in a language file they are
    // written as ¶, as the cases below show.
    EXPECT_EQ(table.text(9), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(table.text(11), QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(table.text(55), QStringLiteral("Selected Language : "));
    EXPECT_EQ(table.text(57), QStringLiteral(" / "));
    EXPECT_EQ(table.text(68), QStringLiteral(" to "));
    // The doubled ampersand is stored as it stands.
    EXPECT_EQ(table.text(972), QStringLiteral("Scan && Decode"));
    EXPECT_EQ(table.text(203), QStringLiteral("N\u00b0"));
    EXPECT_EQ(table.text(1100), QStringLiteral("Row Already used. Do you want to overwrite the values?"));
    EXPECT_EQ(table.text(1938), QStringLiteral("Error!! The Descriptions must be all differents"));
    // 2000 and -1 lie outside the table and give an empty string rather than failing.
    EXPECT_EQ(table.text(2000), QString());
    EXPECT_EQ(table.text(-1), QString());
}

TEST(LanguageFile, LineRules)
{
    struct Case
    {
        const char16_t *line;
        int entry;
        const char16_t *expected; // nullptr: the entry keeps its English text
    };
    // Each case applies one line to a fresh table. A blank may follow STR, surrounding blanks are
    // trimmed, and only the first = splits number from text. Out-of-range numbers, lower-case str,
    // a missing =, a non-numeric number, an empty text and lines starting with ; change nothing. ¶
    // keeps a blank at the edge, and /#/ starts a note that is cut off together with the blanks
    // before it.
    const Case cases[] = {
        {u"STR12 = Information", 12, u"Information"},
        {u"STR12=Informazioni", 1, u"Informazioni"},
        {u"STR 12 = X", 12, u"X"},
        {u"   STR12 = Trimmed   ", 12, u"Trimmed"},
        {u"STR2000 = X", 1999, nullptr},
        {u"STR-1 = X", 0, nullptr},
        {u"str12 = X", 12, nullptr},
        {u"STR12 X", 12, nullptr},
        {u"STRab = X", 12, nullptr},
        {u"STR12 = ", 12, nullptr},
        {u"STR57 = \u00b6 / \u00b6", 57, u" / "},
        {u"STR57 = \u00b6\u00b6", 57, u""},
        {u"STR57 = /#/ note", 57, nullptr},
        {u"STR30 = Send Frames /#/ J1939", 30, u"Send Frames"},
        {u"STR9 = None Configuration Opened \u00b6", 9, u"None Configuration Opened "},
        {u"STR10 = a = b", 10, u"a = b"},
        {u"; STR12 = comment line", 12, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        TextTable table;
        // Read first, so cases that must change nothing compare against the same entry's English
        // text.
        const QString before = table.text(c.entry);
        table.applyLanguageText(QString::fromUtf16(c.line));
        EXPECT_EQ(table.text(c.entry), c.expected ? QString::fromUtf16(c.expected) : before);
    }
}

TEST(LanguageFile, LaterLinesWinAndOthersStayEnglish)
{
    TextTable table;
    // A line that is not an STR line, such as [Header], is skipped; both CRLF and LF end a line,
    // and of two lines for entry 0 the later one wins.
    table.applyLanguageText(QStringLiteral("[Header]\r\nSTR0 = Inizio\r\nSTR0 = Avvio\nSTR17 = Nuova\n"));
    EXPECT_EQ(table.text(0), QStringLiteral("Avvio"));
    EXPECT_EQ(table.text(17), QStringLiteral("Nuova"));
    EXPECT_EQ(table.text(18), QStringLiteral("Open Configuration"));
    // buildEnglish puts the built-in texts back over the applied language.
    table.buildEnglish();
    EXPECT_EQ(table.text(0), QStringLiteral("Begin"));
}

TEST(LanguageFile, EncodingFromByteOrderMark)
{
    const QString text = QStringLiteral("STR0 = D\u00e9but \u20ac");
    // The same text in four encodings: UTF-8, UTF-16 little-endian and big-endian after their byte
    // order marks, and Windows-1252 when no mark is present, where 0xE9 is é and 0x80 is €.
    QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QByteArray utf16le("\xFF\xFE");
    // Every character lies in the Basic Multilingual Plane, so one QChar is one UTF-16 code unit
    // of two bytes.
    for (const QChar c : text) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    QByteArray utf16be("\xFE\xFF");
    for (const QChar c : text) {
        utf16be.append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() & 0xFF));
    }
    const QByteArray cp1252("STR0 = D\xE9"
                            "but \x80");
    for (const QByteArray &bytes : {utf8, utf16le, utf16be, cp1252})
        EXPECT_EQ(decodeLanguageFile(bytes), text);
}

TEST(LanguageFile, LoadLanguageFallsBackToEnglish)
{
    QTemporaryDir dir;
    TextTable table;
    // loadLanguage returns the language it actually loaded; with no Italiano.lng it falls back to
    // English and keeps the built-in texts.
    EXPECT_EQ(table.loadLanguage(dir.path(), QStringLiteral("Italiano")), QStringLiteral("English"));
    EXPECT_EQ(table.text(0), QStringLiteral("Begin"));

    test::writeAll(dir.filePath(QStringLiteral("English.lng")), "STR0 = Start\n");
    test::writeAll(dir.filePath(QStringLiteral("Italiano.lng")), "STR1 = Passo 1\n");
    // Another language is laid over the built-in English, not over English.lng, so entry 0 stays
    // Begin rather than Start.
    EXPECT_EQ(table.loadLanguage(dir.path(), QStringLiteral("Italiano")), QStringLiteral("Italiano"));
    EXPECT_EQ(table.text(0), QStringLiteral("Begin"));
    EXPECT_EQ(table.text(1), QStringLiteral("Passo 1"));
    // A missing language falls back to English.lng: its entry 0 applies, and the Italiano text of
    // entry 1 is replaced by the built-in English.
    EXPECT_EQ(table.loadLanguage(dir.path(), QStringLiteral("Deutsch")), QStringLiteral("English"));
    EXPECT_EQ(table.text(0), QStringLiteral("Start"));
    EXPECT_EQ(table.text(1), QStringLiteral("Step 1"));
}

TEST(LanguageFile, ListSkipsFoldersAndReadOnlyFiles)
{
    QTemporaryDir dir;
    // Only readable .lng files count. notes.txt, the read-only Locked.lng and the directory
    // Folder.lng are left out, and the names come back sorted with their case kept.
    for (const char *name : {"italiano.lng", "English.lng", "Deutsch.lng", "notes.txt", "Locked.lng"})
        test::writeAll(dir.filePath(QString::fromLatin1(name)), "STR0 = x\n");
    QDir(dir.path()).mkdir(QStringLiteral("Folder.lng"));
    QFile::setPermissions(dir.filePath(QStringLiteral("Locked.lng")), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(listLanguageFiles(dir.path()), QStringList({QStringLiteral("Deutsch.lng"), QStringLiteral("English.lng"),
                                                          QStringLiteral("italiano.lng")}));
}

TEST(LanguageFile, EnglishFileWrittenFromTheBuiltInTextsLeadsBackToEnglish)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Before English.lng exists, the folder holds only one other language.
    test::writeAll(QDir(folder.path()).filePath(QStringLiteral("Test.lng")), "STR0 = Anfang\r\nSTR15 = X\r\n");
    // ensureEnglishLanguageFile adds English.lng beside the existing file, which then appears in
    // the listing.
    ASSERT_TRUE(ensureEnglishLanguageFile(folder.path()).ok());
    EXPECT_EQ(listLanguageFiles(folder.path()),
              (QStringList{QStringLiteral("English.lng"), QStringLiteral("Test.lng")}));

    // Every entry comes back exactly, edge blanks included, after the other language.
    TextTable table;
    ASSERT_EQ(table.loadLanguage(folder.path(), QStringLiteral("Test")), QStringLiteral("Test"));
    EXPECT_EQ(table.text(0), QStringLiteral("Anfang"));
    const TextTable english;
    // Every entry is set to ?, so any entry the English file leaves alone still shows ?
    // afterwards.
    for (int entry = 0; entry < kTextCount; ++entry)
        table.setText(entry, QStringLiteral("?"));
    table.applyLanguageFile(QDir(folder.path()).filePath(QStringLiteral("English.lng")));
    int carried = 0;
    for (int entry = 0; entry < kTextCount; ++entry) {
        if (table.text(entry) == QStringLiteral("?"))
            continue; // a text a line cannot hold; the built-in table has it
        ++carried;
        EXPECT_EQ(table.text(entry), english.text(entry)) << entry;
    }
    // More than half of the entries must come through the file, so a nearly empty file fails even
    // though skipped entries are allowed.
    EXPECT_GT(carried, kTextCount / 2);

    // A file the user changed is theirs: never overwritten.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("English.lng"));
    // With English.lng edited by hand, a second call leaves its bytes as they are.
    test::writeAll(path, "STR0 = Start\r\n");
    ASSERT_TRUE(ensureEnglishLanguageFile(folder.path()).ok());
    EXPECT_EQ(test::readAll(path), QByteArray("STR0 = Start\r\n"));
}
