#pragma once

#include "common/result.h"
#include "lang/builtin_texts.h"

#include <QString>
#include <QStringList>

#include <array>

namespace tessaro {

// The numbered user-interface texts: English built in, replaced entry by entry by a
// language file. One instance serves the whole program and is handed to every window.
class TextTable
{
public:
    TextTable(); // starts with the English texts

    void buildEnglish();
    // Replaces the entries a language file names; false when the file cannot be read.
    bool applyLanguageFile(const QString &path);
    // Applies the lines of a language file that has already been decoded.
    void applyLanguageText(const QString &content);
    // English, then LANGUAGE/<language>.lng when it exists; otherwise English.lng when it
    // exists. Returns the language now in effect ("English" after the fallback).
    QString loadLanguage(const QString &languageFolder, const QString &language);

    QString text(int entry) const;
    void setText(int entry, const QString &text);

private:
    std::array<QString, kTextCount> m_texts;
};

// Decodes a language file: a UTF-8 or UTF-16 byte-order mark selects that encoding, anything
// else is read as Windows-1252.
QString decodeLanguageFile(const QByteArray &bytes);

// The built-in English texts in the form of a language file (UTF-8 with byte-order mark, each
// text between pilcrows so that leading and trailing blanks survive). Texts a line cannot
// carry (line breaks, the comment mark "/#/") are left out: the built-in table has them anyway.
QByteArray englishLanguageFileBytes();
// Writes LANGUAGE/English.lng from the built-in texts when the folder has none, so that the
// language page always offers the way back to English. A file already there is kept.
Status ensureEnglishLanguageFile(const QString &languageFolder);

// The "*.lng" plain files of the folder that are not read-only, names with the extension,
// sorted without regard to case.
QStringList listLanguageFiles(const QString &languageFolder);

} // namespace tessaro
