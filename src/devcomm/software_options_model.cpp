/*
 * Holds the rules behind the software options dialog, kept apart from the widgets. optionsPages
 * chooses the pages for a model type, and connectionEnabling derives the enabled state of the
 * connection controls. LanguagePager maps a page number and a slot number onto a list of language
 * file names. languageFlagFile finds a flag image for a language.
 */
#include "devcomm/software_options_model.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro {

QList<OptionsPage> optionsPages(ModelType type)
{
    QList<OptionsPage> pages{OptionsPage::Language};
    // The OEM edition returns after the language page.
    if (catalogue::isOemEdition(type))
        return pages;
    pages.append(OptionsPage::ConnectionOptions);
    if (type == 4 || type == 25)
        pages.append(OptionsPage::AdvancedFunctions);
    if (type == 15)
        pages.append(OptionsPage::SoftwareSettings);
    return pages;
}

ConnectionEnabling connectionEnabling(bool internetChecked, bool updateChecked)
{
    ConnectionEnabling enabling;
    enabling.updateBox = internetChecked;
    // For example, internet ticked with start-up unticked gives updateBox true and checkButton
    // false.
    enabling.checkButton = enabling.updateBox && updateChecked;
    return enabling;
}

void LanguagePager::setLanguageFiles(const QStringList &fileNames)
{
    m_files = fileNames;
    // Resetting to page 1 keeps the page within the new list's page count.
    m_page = 1;
}

int LanguagePager::pageCount() const
{
    // For example, 7 languages give (7 + 5) / 6 = 2 pages. An empty list gives 0 pages while
    // m_page stays 1, so hasNext is false.
    return (languageCount() + kSlotsPerPage - 1) / kSlotsPerPage;
}

void LanguagePager::next()
{
    if (m_page < pageCount())
        ++m_page;
}

void LanguagePager::previous()
{
    if (m_page > 1)
        --m_page;
}

std::optional<QString> LanguagePager::slotLanguage(int slot) const
{
    if (slot < 1 || slot > kSlotsPerPage)
        return std::nullopt;
    // For example, page 2, slot 3 gives 6 * 1 + 3 - 1 = index 8, the ninth file.
    const qsizetype index = qsizetype(kSlotsPerPage) * (m_page - 1) + slot - 1;
    if (index >= m_files.size())
        return std::nullopt;
    QString name = m_files.at(index);
    if (name.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString languageFlagFile(const QString &languageFolder, const QString &language)
{
    const QDir folder(languageFolder);
    // The language's own image is tried before the default one. A path counts only if it names a
    // regular file.
    for (const QString &name : {language + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        const QString path = folder.filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace tessaro
