/*
 * Checks that the window style gives every kind of input a visible focus state. Each input is
 * grabbed while another button has the focus, then focused and grabbed again, and the two images
 * must differ. Events are processed after each focus change so the repaint happens before the
 * grab.
 */
#include "widgets/style.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace tessaro {
namespace {

// Where the keyboard is must show: every kind of input looks different while it has the focus.
TEST(WindowStyle, EveryInputShowsAFocusFrame)
{
    QDialog window;
    style::applyWindowStyle(&window);
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QPushButton(QStringLiteral("Elsewhere"), &window);
    layout->addWidget(other);
    QStandardItemModel cells(3, 2);
    auto *grid = new QTableView(&window);
    grid->setModel(&cells);
    auto *combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("Even"), QStringLiteral("Odd")});
    const QList<QWidget *> inputs = {
        new QLineEdit(QStringLiteral("192.168.0.5"), &window),
        combo,
        new QSpinBox(&window),
        new QPushButton(QStringLiteral("OK"), &window),
        new QCheckBox(QStringLiteral("Enable"), &window),
        grid,
    };
    for (QWidget *input : inputs)
        layout->addWidget(input);
    window.show();
    // Without an active window, setFocus does not make hasFocus true, so the ASSERT below would
    // fail.
    window.activateWindow();
    QApplication::processEvents();
    for (QWidget *input : inputs) {
        SCOPED_TRACE(input->metaObject()->className());
        other->setFocus();
        QApplication::processEvents();
        const QImage unfocused = input->grab().toImage();
        input->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(input->hasFocus());
        // Any pixel difference passes; the frame's shape and colour are not checked.
        EXPECT_TRUE(input->grab().toImage() != unfocused) << "no focus frame";
    }
}

} // namespace
} // namespace tessaro
