#pragma once

#include <QString>

class QWidget;

namespace tessaro::tables {

// The message boxes of the table windows: one error box with OK, and Yes/No questions.
// Tests replace it to answer without a blocking box.
class UserPrompter
{
public:
    virtual ~UserPrompter() = default;
    virtual void showError(QWidget *parent, const QString &text);
    virtual bool askYesNo(QWidget *parent, const QString &text);
};

} // namespace tessaro::tables
