/*
 * Shows table windows' errors and Yes/No questions as Qt message boxes titled like the parent
 * window, untitled without one.
 */
#include "tables/user_prompter.h"

#include <QMessageBox>
#include <QWidget>

namespace tessaro::tables {

void UserPrompter::showError(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, parent ? parent->windowTitle() : QString(), text, QMessageBox::Ok);
}

bool UserPrompter::askYesNo(QWidget *parent, const QString &text)
{
    // No is the default button, so Enter declines.
    return QMessageBox::question(parent, parent ? parent->windowTitle() : QString(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace tessaro::tables
