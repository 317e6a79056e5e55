/*
 * Checks that the Notifier's message boxes share one look: each is titled by the window it comes
 * from, has the expected icon and standard buttons, defaults to the harmless button, has no button
 * images, uses the style's background and shows its text as plain text. For each case,
 * closeNextBoxByDefault queues a look at the box before the call that opens it, because that call
 * does not return until the box is closed. The queued look records what it saw and then clicks the
 * default button, which lets the call return. A second test checks how boxTitle falls back from a
 * widget's window title to the program's display name.
 */
#include "shell/ui_test_support.h"
#include "widgets/notifier.h"
#include "widgets/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace tessaro {
namespace {

// What a box showed: its title, icon, buttons (with or without an image), the default and
// whether it wore the windows' cream background.
struct SeenBox
{
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool buttonImages = false;
    QColor background;
    Qt::TextFormat format = Qt::AutoText;
};

// Looks at the next box and closes it with its default button (Enter).
void closeNextBoxByDefault(SeenBox &seen)
{
    // The closure runs from the event loop while the box is modal. It captures seen by reference,
    // which holds because the showing call returns only after the click below.
    test::whenModal([&seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // standardButton maps the default push button back to its enum, so a default that is not a
        // standard button reads as NoButton and fails the check.
        seen.defaultButton = box->standardButton(box->defaultButton());
        for (const QAbstractButton *button : box->buttons())
            seen.buttonImages = seen.buttonImages || !button->icon().isNull();
        seen.background = box->palette().color(QPalette::Window);
        seen.format = box->textFormat();
        // The file name carries only the icon's enum value, so boxes with the same icon overwrite
        // one image: warning and warning question share one file.
        box->grab().save(QStringLiteral(TESSARO_TEST_OUTPUT_DIR "/message_box_%1.png").arg(int(seen.icon)));
        // Clicking the default button plays the part of Enter and ends the box's modal loop.
        box->defaultButton()->click();
    });
}

TEST(MessageBoxes, OneLookTitledByTheWindowTheyComeFrom)
{
    QDialog window;
    window.setWindowTitle(QStringLiteral("Set Communication"));
    Notifier notifier;
    struct Case
    {
        const char *name;
        std::function<int()> show;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        // Plain notices return 0 as a filler. A yes/no question closed by No returns int(false),
        // which is 0, and the three-way box closed by Cancel returns int(Answer::Cancel).
        int answer; // of a question closed by Enter
    };
    // The markup and the angle-bracketed name would be eaten by rich-text rendering, which is why
    // every case expects Qt::PlainText.
    const QString text = QStringLiteral("<b>Not</b> bold: messages carry file names such as <bank>.");
    const Case cases[] = {
        {"error",
         [&] {
             notifier.error(&window, text);
             return 0;
         },
         QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, 0},
        {"warning",
         [&] {
             notifier.warning(&window, text);
             return 0;
         },
         QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, 0},
        {"information",
         [&] {
             notifier.information(&window, text);
             return 0;
         },
         QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, 0},
        {"question", [&] { return int(notifier.question(&window, text)); }, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::No, 0},
        {"warning question", [&] { return int(notifier.warningQuestion(&window, text)); }, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::No, 0},
        {"yes, no or cancel", [&] { return int(notifier.yesNoCancel(&window, text)); }, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel, int(Notifier::Answer::Cancel)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SeenBox seen;
        // This must come before c.show(), which blocks until the box is closed.
        closeNextBoxByDefault(seen);
        EXPECT_EQ(c.show(), c.answer);
        EXPECT_EQ(seen.title, QStringLiteral("Set Communication"));
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.buttons);
        // Enter never confirms a question by accident.
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
        EXPECT_FALSE(seen.buttonImages);
        // This is the windows' cream background, read from the box's own palette.
        EXPECT_EQ(seen.background, style::background());
        EXPECT_EQ(seen.format, Qt::PlainText);
    }
}

// boxTitle uses the window title of the widget's window and falls back to the program's display
// name when there is no widget or the title is empty.
TEST(MessageBoxes, TitledByTheWindowOfAWidgetOrElseTheProgram)
{
    QDialog window;
    window.setWindowTitle(QStringLiteral("Receive Frames"));
    QPushButton inside(&window);
    EXPECT_EQ(boxTitle(&inside), QStringLiteral("Receive Frames"));
    // The display name is global to the application, so it stays set for any test that runs later
    // in the same process.
    QApplication::setApplicationDisplayName(QStringLiteral("Tessaro"));
    EXPECT_EQ(boxTitle(nullptr), QStringLiteral("Tessaro"));
    window.setWindowTitle(QString());
    EXPECT_EQ(boxTitle(&inside), QStringLiteral("Tessaro"));
}

} // namespace
} // namespace tessaro
