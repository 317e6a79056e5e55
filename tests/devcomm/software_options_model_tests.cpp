/*
 * Checks the widget-free rules behind the Software Options dialog: which pages a model type gets,
 * how the internet and update ticks enable the connection controls, how LanguagePager splits
 * language files into pages of six slots, and which flag image is chosen for a language.
 */
#include "devcomm/software_options_model.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(SoftwareOptionsPages, DependOnTheModel)
{
    using P = OptionsPage;
    struct Case
    {
        ModelType type;
        QList<OptionsPage> pages;
    };
    const Case cases[] = {
        {0, {P::Language, P::ConnectionOptions}},
        {1, {P::Language, P::ConnectionOptions}},
        {4, {P::Language, P::ConnectionOptions, P::AdvancedFunctions}},
        {25, {P::Language, P::ConnectionOptions, P::AdvancedFunctions}},
        {15, {P::Language, P::ConnectionOptions, P::SoftwareSettings}},
        {18, {P::Language, P::ConnectionOptions}},
        {1018, {P::Language}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(optionsPages(c.type), c.pages);
    }
}

// The update box follows the internet tick alone. The check button needs both ticks, so an update
// tick with internet off still leaves the button disabled.
TEST(SoftwareOptionsPages, ConnectionEnablingRule)
{
    struct Case
    {
        bool internet;
        bool update;
        bool updateBox;
        bool checkButton;
    };
    const Case cases[] = {
        {false, false, false, false},
        {false, true, false, false}, // ticked but disabled: no check button either
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.internet << c.update);
        const ConnectionEnabling enabling = connectionEnabling(c.internet, c.update);
        EXPECT_EQ(enabling.updateBox, c.updateBox);
        EXPECT_EQ(enabling.checkButton, c.checkButton);
    }
}

// Seven files make two pages of six. Slots count from 1, so 0 and 7 are empty, names lose their
// .lng ending, and page 2 holds only the seventh file in slot 1. next and previous stop at the
// ends instead of wrapping. No files give zero pages, and exactly six give one.
TEST(LanguagePager, SixSlotsAPage)
{
    LanguagePager pager;
    pager.setLanguageFiles({QStringLiteral("a.lng"), QStringLiteral("b.lng"), QStringLiteral("c.lng"),
                            QStringLiteral("d.lng"), QStringLiteral("e.lng"), QStringLiteral("f.lng"),
                            QStringLiteral("English.lng")});
    EXPECT_EQ(pager.pageCount(), 2);
    EXPECT_EQ(pager.page(), 1);
    EXPECT_FALSE(pager.hasPrevious());
    EXPECT_TRUE(pager.hasNext());
    EXPECT_EQ(pager.slotLanguage(1), QStringLiteral("a"));
    EXPECT_EQ(pager.slotLanguage(6), QStringLiteral("f"));
    EXPECT_EQ(pager.slotLanguage(0), std::nullopt);
    EXPECT_EQ(pager.slotLanguage(7), std::nullopt);

    pager.next();
    EXPECT_EQ(pager.page(), 2);
    EXPECT_EQ(pager.slotLanguage(1), QStringLiteral("English"));
    EXPECT_EQ(pager.slotLanguage(2), std::nullopt);
    EXPECT_TRUE(pager.hasPrevious());
    EXPECT_FALSE(pager.hasNext());
    pager.next(); // stays on the last page
    EXPECT_EQ(pager.page(), 2);
    pager.previous();
    pager.previous();
    EXPECT_EQ(pager.page(), 1);

    pager.setLanguageFiles({});
    EXPECT_EQ(pager.pageCount(), 0);
    EXPECT_EQ(pager.slotLanguage(1), std::nullopt);
    EXPECT_FALSE(pager.hasNext());
    EXPECT_FALSE(pager.hasPrevious());

    pager.setLanguageFiles(QStringList(6, QStringLiteral("x.lng")));
    EXPECT_EQ(pager.pageCount(), 1);
    EXPECT_FALSE(pager.hasNext());
}

// Lookup order is <language>.bmp, else DefaultFlag.bmp, else an empty path; the files are added
// one at a time to reach each case.
TEST(LanguageFlag, OwnFlagElseDefaultElseNone)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.path() + QStringLiteral("/LANGUAGE");
    EXPECT_TRUE(languageFlagFile(folder, QStringLiteral("Deutsch")).isEmpty());
    test::writeAll(folder + QStringLiteral("/DefaultFlag.bmp"), "BM");
    EXPECT_EQ(languageFlagFile(folder, QStringLiteral("Deutsch")), folder + QStringLiteral("/DefaultFlag.bmp"));
    test::writeAll(folder + QStringLiteral("/Deutsch.bmp"), "BM");
    EXPECT_EQ(languageFlagFile(folder, QStringLiteral("Deutsch")), folder + QStringLiteral("/Deutsch.bmp"));
}

} // namespace
} // namespace tessaro
