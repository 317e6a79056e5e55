#pragma once

#include "project/model_catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaro {

// The pages of the software options window, in the order they appear.
enum class OptionsPage {
    Language,
    ConnectionOptions,
    AdvancedFunctions,
    SoftwareSettings,
};

// The pages a model shows: the language page always; the connection options for all but the
// OEM edition; the advanced functions for the Modbus master models 4 and 25; the software
// settings for model 15 only.
QList<OptionsPage> optionsPages(ModelType type);

// Which controls of the connection options page are enabled: the start-up check box follows
// the internet box, the check button needs the start-up box enabled and ticked.
struct ConnectionEnabling
{
    bool updateBox = false;
    bool checkButton = false;
};
ConnectionEnabling connectionEnabling(bool internetChecked, bool updateChecked);

// The language page's paging over the language files: six slots a page, slots 1 to 3 in the
// left column and 4 to 6 in the right one.
class LanguagePager
{
public:
    static constexpr int kSlotsPerPage = 6;

    // File names with their ".lng" extension, in display order; goes back to page 1.
    void setLanguageFiles(const QStringList &fileNames);

    int languageCount() const { return static_cast<int>(m_files.size()); }
    // The number of languages divided by six, rounded up (0 without any language).
    int pageCount() const;
    int page() const { return m_page; }
    bool hasPrevious() const { return m_page > 1; }
    bool hasNext() const { return m_page < pageCount(); }
    void next();
    void previous();

    // Language name (without ".lng") shown in slot 1..6 of the current page, if any.
    std::optional<QString> slotLanguage(int slot) const;

private:
    QStringList m_files;
    int m_page = 1;
};

// The flag image of a language: <language>.bmp in the language folder, else DefaultFlag.bmp,
// else empty (no image).
QString languageFlagFile(const QString &languageFolder, const QString &language);

} // namespace tessaro
