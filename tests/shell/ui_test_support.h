#pragma once

#include "widgets/notifier.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace tessaro::test {

// Records every message box instead of showing it; questions take the queued answers
// (No once the queue is empty).
class RecordingNotifier : public Notifier
{
public:
    void error(QWidget *, const QString &text) override { errors.append(text); }
    bool question(QWidget *, const QString &text) override { return answer(text); }
    bool warningQuestion(QWidget *, const QString &text) override { return answer(text); }
    void warning(QWidget *, const QString &text) override { warnings.append(text); }
    void information(QWidget *, const QString &text) override { informations.append(text); }
    Answer yesNoCancel(QWidget *, const QString &text) override
    {
        questions.append(text);
        return threeWayAnswers.isEmpty() ? Answer::Cancel : threeWayAnswers.takeFirst();
    }

    QStringList errors;
    QStringList warnings;
    QStringList informations;
    QStringList questions;
    QList<Answer> threeWayAnswers;
    QList<bool> answers;

private:
    bool answer(const QString &text)
    {
        questions.append(text);
        return answers.isEmpty() ? false : answers.takeFirst();
    }
};

// The child of the given type and object name; fails the test when it is missing.
template <typename T>
T *child(const QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    EXPECT_NE(found, nullptr) << "no child " << name.toStdString();
    return found;
}

// Acts on the modal window that the next exec() opens (runs from the event loop).
void whenModal(std::function<void(QWidget *)> act);

// Renders a window to <build>/test_output/<name>.png for a look by eye.
void savePng(QWidget *window, const QString &name);

} // namespace tessaro::test
