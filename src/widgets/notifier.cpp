/*
 * Builds every message box through one local helper, ask. It takes its title from boxTitle,
 * applies the window style and plain text, sets the default button, strips the button icons and
 * runs the box modally. The public Notifier methods only choose the icon, the buttons and the
 * default, then turn the pressed standard button into a bool or an Answer.
 */
#include "widgets/notifier.h"

#include "widgets/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

namespace tessaro {

namespace {

// Every box of the program looks the same: the window's own name as its title (the box says
// where it came from, not merely "Error"), the windows' cream look, and plain text buttons.
QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, boxTitle(parent), text, buttons, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    style::applyWindowStyle(&box);
    // Plain text keeps angle brackets or ampersands in a message from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    for (QAbstractButton *button : box.buttons())
        button->setIcon(QIcon());
    // For a box built from standard buttons, exec returns the pressed button's StandardButton
    // value, which is why the cast is used.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

QString boxTitle(const QWidget *parent)
{
    // A null parent, or a window whose title is empty, falls back to the application's display
    // name.
    const QWidget *window = parent ? parent->window() : nullptr;
    const QString title = window ? window->windowTitle() : QString();
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

void Notifier::error(QWidget *parent, const QString &text)
{
    ask(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool Notifier::question(QWidget *parent, const QString &text)
{
    return ask(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool Notifier::warningQuestion(QWidget *parent, const QString &text)
{
    return ask(parent, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void Notifier::warning(QWidget *parent, const QString &text)
{
    ask(parent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Notifier::information(QWidget *parent, const QString &text)
{
    ask(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

Notifier::Answer Notifier::yesNoCancel(QWidget *parent, const QString &text)
{
    switch (ask(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other result counts as Cancel, so the caller never treats an unexpected close as a
    // choice.
    default:
        return Answer::Cancel;
    }
}

} // namespace tessaro
