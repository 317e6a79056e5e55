#pragma once

#include <QString>

class QWidget;

namespace tessaro {

// The title of a message box over the given widget: the name of the window it belongs to, or
// the program's name when there is none.
QString boxTitle(const QWidget *parent);

// The message boxes of every window, in the one look of the program. Every box goes through
// here so that a test can answer questions and record errors without a modal box blocking an
// offscreen run. Questions default to No: Enter never confirms a change by accident.
class Notifier
{
public:
    virtual ~Notifier() = default;

    // Error box with a single OK button.
    virtual void error(QWidget *parent, const QString &text);
    // Question with Yes and No; true for Yes.
    virtual bool question(QWidget *parent, const QString &text);
    // Warning with Yes and No; true for Yes.
    virtual bool warningQuestion(QWidget *parent, const QString &text);
    // Warning box with a single OK button.
    virtual void warning(QWidget *parent, const QString &text);
    // Information box with a single OK button.
    virtual void information(QWidget *parent, const QString &text);
    // Confirmation with Yes, No and Cancel.
    enum class Answer { Yes, No, Cancel };
    virtual Answer yesNoCancel(QWidget *parent, const QString &text);
};

} // namespace tessaro
