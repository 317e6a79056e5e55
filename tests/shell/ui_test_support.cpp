/*
 * whenModal queues a zero-delay timer that runs inside the modal window's own event loop and hands
 * the active modal widget to the check. savePng shows a window, lets it paint and saves a grab.
 */
#include "shell/ui_test_support.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace tessaro::test {

void whenModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget *modal = QApplication::activeModalWidget();
        EXPECT_NE(modal, nullptr) << "no modal window open";
        if (modal)
            act(modal);
    });
}

void savePng(QWidget *window, const QString &name)
{
    const QString folder = QStringLiteral(TESSARO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace tessaro::test
