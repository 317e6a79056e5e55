/*
 * Holds the program's numbered interface texts and fills them from language files. Every load
 * starts again from the built-in English table and then overwrites only the entries a file names,
 * so an entry a translation lacks stays English. A file is decoded by its byte-order mark, or else
 * as Windows-1252, and then read line by line for entries of the form "STR<number> = text", where
 * pilcrows can fence the text and "/#/" starts a comment. The module can also write the built-in
 * English texts out in that same format and list the language files of a folder.
 */
#include "lang/text_table.h"

#include "common/atomic_file.h"
#include "common/xml_file.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace tessaro {

namespace {

constexpr char16_t kPilcrow = u'\u00B6';

// Trims blanks and control characters from both ends.
QStringView trimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to U+0020 counts as blank, so tabs and stray control characters at either
    // end are dropped too.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
QString decodeWindows1252(const QByteArray &bytes)
{
    // Indexed by byte - 0x80, and used only for bytes 0x80 to 0x9F.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto u = static_cast<unsigned char>(byte);
        // Every other byte keeps its own value as the code point.
        text.append(u >= 0x80 && u <= 0x9F ? QChar(kHigh[u - 0x80]) : QChar(char16_t(u)));
    }
    return text;
}

} // namespace

TextTable::TextTable()
{
    buildEnglish();
}

void TextTable::buildEnglish()
{
    const auto &english = builtinEnglishTexts();
    for (int i = 0; i < kTextCount; ++i)
        m_texts[i] = QString::fromUtf16(english[i]);
}

QString TextTable::text(int entry) const
{
    // An entry number out of range gives an empty string.
    if (entry < 0 || entry >= kTextCount)
        return {};
    return m_texts[entry];
}

void TextTable::setText(int entry, const QString &text)
{
    // An entry number out of range is ignored.
    if (entry >= 0 && entry < kTextCount)
        m_texts[entry] = text;
}

bool TextTable::applyLanguageFile(const QString &path)
{
    // A FIFO, a device or an oversized file in place of a language file is left unread.
    const Result<QByteArray> bytes = readProjectFile(path);
    if (!bytes)
        return false;
    // This is true once the file could be read, even if no line in it named an entry.
    applyLanguageText(decodeLanguageFile(bytes.value()));
    return true;
}

void TextTable::applyLanguageText(const QString &content)
{
    // CRLF becomes a single LF first, and the split also breaks on a lone CR, so old Mac line ends
    // separate lines as well.
    const QString normalised = QString(content).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QStringView rawLine : QStringView(normalised).split(QRegularExpression(QStringLiteral("[\\r\\n]")))) {
        const QStringView line = trimControls(rawLine);
        // Only lines that begin with "STR", case-sensitive, are entries; comment lines such as
        // those starting with ';' and blank lines fall out here.
        if (!line.startsWith(u"STR"))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // The character just before "=" separates number and text and is never part of the number.
        if (eq < 4)
            continue;
        bool isNumber = false;
        // For "STR12 = Hello", eq is 6 and the slice mid(3, 2) is "12".
        const int entry = line.mid(3, eq - 4).trimmed().toInt(&isNumber, 10);
        if (!isNumber || entry < 0 || entry >= kTextCount)
            continue;
        QStringView text = line.mid(eq + 1).trimmed();
        // An entry with no text leaves the English text in place.
        if (text.isEmpty())
            continue;
        // The text before "/#/" is kept; a line whose text is only a comment changes nothing.
        if (const qsizetype comment = text.indexOf(u"/#/"); comment >= 0) {
            text = text.left(comment).trimmed();
            if (text.isEmpty())
                continue;
        }
        // A leading pilcrow is dropped and a later pilcrow ends the text, so "¶ Hi ¶" keeps " Hi "
        // with its blanks, and "¶¶" sets an empty text.
        if (text.front() == QChar(kPilcrow))
            text = text.mid(1);
        if (const qsizetype end = text.indexOf(QChar(kPilcrow)); end >= 0)
            text = text.left(end);
        m_texts[entry] = text.toString();
    }
}

QString TextTable::loadLanguage(const QString &languageFolder, const QString &language)
{
    // Starting from English again keeps texts of an earlier language from lingering in entries the
    // new file does not name.
    buildEnglish();
    const QString path = QDir(languageFolder).filePath(language + QStringLiteral(".lng"));
    // The requested language is returned once its file exists, whatever applyLanguageFile()
    // reports.
    if (QFileInfo::exists(path)) {
        applyLanguageFile(path);
        return language;
    }
    const QString english = QDir(languageFolder).filePath(QStringLiteral("English.lng"));
    // If English.lng is missing as well, the built-in texts stay as they are.
    if (QFileInfo::exists(english))
        applyLanguageFile(english);
    return QStringLiteral("English");
}

QString decodeLanguageFile(const QByteArray &bytes)
{
    // The UTF-8 byte-order mark is cut off so that it does not end up in the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // UTF-16 with no fixed byte order lets the byte-order mark decide which order is read.
        QStringDecoder decoder(QStringDecoder::Utf16, QStringDecoder::Flag::Default);
        return decoder.decode(bytes);
    }
    return decodeWindows1252(bytes);
}

QByteArray englishLanguageFileBytes()
{
    const auto &english = builtinEnglishTexts();
    // The header line has no "STR" prefix, so applyLanguageText() skips it when the file is read
    // back.
    QString text = QStringLiteral("; English, written from the texts built into the program.\r\n");
    for (int entry = 0; entry < kTextCount; ++entry) {
        const QString value = QString::fromUtf16(english[entry]);
        // A skipped entry still has its built-in text after loading, since loading starts from
        // English.
        if (value.isEmpty() || value.contains(u'\n') || value.contains(u'\r') || value.contains(QChar(kPilcrow)) ||
            value.contains(u"/#/"))
            continue;
        // Entry 7 with the text "Open" becomes "STR7 = ¶Open¶" followed by CR LF.
        text +=
            QStringLiteral("STR%1 = ").arg(entry) + QChar(kPilcrow) + value + QChar(kPilcrow) + QStringLiteral("\r\n");
    }
    // The byte-order mark makes decodeLanguageFile() read the file as UTF-8 and not as
    // Windows-1252.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

Status ensureEnglishLanguageFile(const QString &languageFolder)
{
    const QString path = QDir(languageFolder).filePath(QStringLiteral("English.lng"));
    if (QFileInfo::exists(path))
        return {};
    return writeFileAtomically(path, englishLanguageFileBytes());
}

QStringList listLanguageFiles(const QString &languageFolder)
{
    QStringList names;
    const QFileInfoList entries = QDir(languageFolder).entryInfoList({QStringLiteral("*.lng")}, QDir::Files);
    for (const QFileInfo &info : entries) {
        // Read-only files are left out, so only files the owner can write to are offered.
        if (info.isFile() && (info.permissions() & QFileDevice::WriteOwner))
            names.append(info.fileName());
    }
    // The comparison ignores case, so "deutsch.lng" sorts before "English.lng".
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

} // namespace tessaro
