// Every window of the desktop program, in English and in a language whose words are half as long
// again, rendered to <build>/test_output/gallery/<language>/ for a look by eye (run the binary
// with QT_SCALE_FACTOR=1.5 for the High-DPI look). A text that a window cuts is a fault a
// user trips over in every translation: buttons, labels, tabs and grid headers must show
// theirs whole.

#include "lang/text_table.h"
#include "project/session.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

// English with every word of four letters or more made half as long again ("Cancel" becomes
// "Cancelcan"), about what German or Italian do to a window.
QByteArray longWordLanguage()
{
    const QString english = QString::fromUtf8(englishLanguageFileBytes());
    static const QRegularExpression word(QStringLiteral("\\b([A-Za-z]{4,})\\b"));
    QString result;
    for (const QString &line : english.split(QStringLiteral("\r\n"))) {
        const qsizetype eq = line.indexOf(u'=');
        if (!line.startsWith(QStringLiteral("STR")) || eq < 0) {
            result += line + QStringLiteral("\r\n");
            continue;
        }
        QString text = line.mid(eq + 1);
        QString stretched;
        qsizetype last = 0;
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString found = match.captured(1);
            stretched += text.mid(last, match.capturedStart(1) - last) + found + found.left(found.size() / 2).toLower();
            last = match.capturedEnd(1);
        }
        stretched += text.mid(last);
        result += line.left(eq + 1) + stretched + QStringLiteral("\r\n");
    }
    // Marked as UTF-8 like the English file, whose mark the decoding above dropped.
    QByteArray bytes = result.toUtf8();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

// What the window shows cut: a button, label or tab narrower than its text, a grid column
// narrower than its header. Labels that elide on purpose carry the property "elides".
QStringList cutTexts(const QWidget *window)
{
    QStringList cut;
    const auto report = [&cut](const QWidget *widget, const QString &text, int has, int needs) {
        cut.append(QStringLiteral("%1 \"%2\": %3 px of %4").arg(widget->objectName(), text).arg(has).arg(needs));
    };
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const auto *tool = qobject_cast<const QToolButton *>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue; // its text is the tooltip
        // A tool button's padding may go; its text may not.
        const int needs =
            tool ? button->fontMetrics().horizontalAdvance(button->text()) + 4 : button->sizeHint().width();
        if (button->width() < needs)
            report(button, button->text(), button->width(), needs);
        // Nor may a control laid over it hide part of its text.
        for (const QObject *object : button->parentWidget()->children()) {
            const auto *sibling = qobject_cast<const QWidget *>(object);
            if (sibling && sibling != button && sibling->isVisibleTo(window) &&
                sibling->geometry().intersects(button->geometry()))
                cut.append(QStringLiteral("%1 \"%2\": covered by %3")
                               .arg(button->objectName(), button->text(), sibling->objectName()));
        }
    }
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->wordWrap() ||
            label->property("elides").toBool())
            continue;
        if (label->width() < label->sizeHint().width())
            report(label, label->text(), label->width(), label->sizeHint().width());
    }
    for (const QTabBar *tabs : window->findChildren<QTabBar *>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            const int needs = tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab));
            if (tabs->tabRect(tab).width() < needs)
                report(tabs, tabs->tabText(tab), tabs->tabRect(tab).width(), needs);
        }
    }
    for (const QTableView *grid : window->findChildren<QTableView *>()) {
        if (!grid->isVisibleTo(window) || !grid->model())
            continue;
        const QHeaderView *header = grid->horizontalHeader();
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const QString text = grid->model()->headerData(column, Qt::Horizontal).toString();
            // The widest line of the header with the section's padding on either side; a header
            // two lines high may wrap its text, so then only the longest word must fit.
            const bool wraps = header->height() >= 2 * header->fontMetrics().lineSpacing();
            int needs = 0;
            for (const QString &line : text.split(wraps ? QRegularExpression(QStringLiteral("\\s+"))
                                                        : QRegularExpression(QStringLiteral("\n"))))
                needs = qMax(needs, header->fontMetrics().horizontalAdvance(line) + 6);
            if (!text.isEmpty() && header->sectionSize(column) < needs)
                report(grid, text, header->sectionSize(column), needs);
        }
    }
    return cut;
}

class WindowGallery : public ::testing::TestWithParam<ModelType>
{
};

TEST_P(WindowGallery, EveryWindowShowsItsTextsWhole)
{
    const ModelType type = GetParam();
    for (const bool longWords : {false, true}) {
        SCOPED_TRACE(longWords ? "long-word language" : "English");
        test::TempWorkspace workspace;
        Session session(type, workspace.path());
        test::RecordingNotifier notifier;
        WindowSet set(session, notifier);
        ASSERT_EQ(session.createProject(QStringLiteral("Gallery project with a long name")), ProjectNameError::None);
        const QString language = longWords ? QStringLiteral("Longwords") : QStringLiteral("English");
        if (longWords) {
            const QString folder = workspace.path() + QStringLiteral("/LANGUAGE");
            QDir().mkpath(folder);
            test::writeAll(folder + QStringLiteral("/Longwords.lng"), longWordLanguage());
            ASSERT_EQ(session.loadLanguage(language), language);
            set.mainWindow().changeLanguage();
        }
        const QString folder = QStringLiteral(TESSARO_TEST_OUTPUT_DIR "/gallery/%1x/%2")
                                   .arg(QApplication::primaryScreen()->devicePixelRatio())
                                   .arg(language);
        QDir().mkpath(folder);
        for (QDialog *window : set.mainWindow().findChildren<QDialog *>()) {
            window->show();
            QApplication::processEvents();
            const QString name = QStringLiteral("%1_%2").arg(type).arg(window->objectName());
            EXPECT_TRUE(window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
            const QStringList cut = cutTexts(window);
            EXPECT_TRUE(cut.isEmpty()) << name.toStdString()
                                       << " cuts: " << cut.join(QStringLiteral("; ")).toStdString();
            window->hide();
        }
        set.mainWindow().show();
        QApplication::processEvents();
        set.mainWindow().grab().save(folder + QStringLiteral("/%1_main.png").arg(type));
        const QStringList cut = cutTexts(&set.mainWindow());
        EXPECT_TRUE(cut.isEmpty()) << "main window cuts: " << cut.join(QStringLiteral("; ")).toStdString();
        set.mainWindow().hide();
    }
}

// The desktop program's model and one of each family of windows: Modbus master, J1939, NMEA 2000,
// M-Bus, Modbus TCP with SNMP, M-Bus with SNMP, DMX.
INSTANTIATE_TEST_SUITE_P(Models, WindowGallery, ::testing::Values(1, 4, 6, 7, 10, 19, 21, 22));

} // namespace
} // namespace tessaro
