// The windows at any scale factor: images drawn from SVG at the screen's pixel ratio, address
// fields wide enough for their longest text. CTest runs these once more at 150 %
// (QT_SCALE_FACTOR=1.5); the checks compare logical sizes, so they hold at every scale.
#include "devcomm/advanced_functions_window.h"
#include "devcomm/ethernet_update_window.h"
#include "mbus/scan_decode_window.h"
#include "params/par_gen_window.h"
#include "project/model_catalogue.h"
#include "project/session.h"
#include "shell/about_window.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSvgRenderer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using test::child;

QString scaleSuffix()
{
    return QStringLiteral("_x%1").arg(qApp->devicePixelRatio());
}

// A pixmap with some opaque ink in it: a file that loads but draws nothing fails.
bool hasInk(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qAlpha(image.pixel(x, y)) == 255)
                return true;
    return false;
}

TEST(HiDpiImages, EveryImageIsAnSvgDrawnAtThePixelRatioAskedFor)
{
    const QDir folder(QStringLiteral(":/tessaro/images"));
    const QStringList names = folder.entryList(QDir::Files);
    EXPECT_EQ(names, QStringList({QStringLiteral("brakvel_logo.svg"), QStringLiteral("btn_close.svg"),
                                  QStringLiteral("btn_info.svg"), QStringLiteral("btn_options.svg"),
                                  QStringLiteral("maker_logo.svg")}));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid());
        const QSize logical = renderer.defaultSize() / 2;
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(ratio);
            // Through the icon engine, as the windows load them.
            const QPixmap pixmap = QIcon(path).pixmap(logical, ratio);
            ASSERT_FALSE(pixmap.isNull());
            EXPECT_EQ(pixmap.size(), (QSizeF(logical) * ratio).toSize());
            EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
            EXPECT_TRUE(hasInk(pixmap));
        }
    }
}

TEST(HiDpiImages, WindowsShowTheirImagesAtTheScreensPixelRatio)
{
    for (const ModelType type : {1, 1018}) {
        SCOPED_TRACE(type);
        test::TempWorkspace workspace;
        Session session(type, workspace.path());
        test::RecordingNotifier notifier;
        WindowSet windows(session, notifier);
        TFTessaroFirmWare &main = windows.mainWindow();
        const qreal ratio = main.devicePixelRatioF();

        const QPixmap logo = child<QLabel>(&main, QStringLiteral("Img_Logo"))->pixmap();
        ASSERT_FALSE(logo.isNull());
        EXPECT_EQ(logo.deviceIndependentSize().toSize(), QSize(220, 64));
        EXPECT_EQ(logo.devicePixelRatio(), ratio);
        EXPECT_TRUE(hasInk(logo));
        for (const char *name : {"Btn_Info", "Btn_Opz", "Btn_Close"}) {
            const auto *button = child<QToolButton>(&main, QString::fromLatin1(name));
            const QPixmap glyph = button->icon().pixmap(button->iconSize(), ratio);
            EXPECT_EQ(glyph.size(), (QSizeF(button->iconSize()) * ratio).toSize()) << name;
            EXPECT_TRUE(hasInk(glyph)) << name;
        }
        test::savePng(&main, QStringLiteral("hidpi_main_%1%2").arg(type).arg(scaleSuffix()));
        main.close();

        TFAbout about(type);
        const auto *aboutLogo = child<QToolButton>(&about, QStringLiteral("Img_Logo"));
        EXPECT_TRUE(hasInk(aboutLogo->icon().pixmap(aboutLogo->iconSize(), ratio)));
        test::savePng(&about, QStringLiteral("hidpi_about_%1%2").arg(type).arg(scaleSuffix()));
        about.close();
    }
}

// How far the cursor moves from before the first character to after the last once the field
// has painted. A field that shows the text whole keeps it still, so the cursor travels the
// text's full width; one that must scroll it to follow the cursor travels less.
int cursorTravel(QLineEdit *edit, const QString &text)
{
    const QSignalBlocker quiet(edit);
    const QString saved = edit->text();
    edit->setText(text);
    edit->setCursorPosition(0);
    (void)edit->grab();
    const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    edit->setCursorPosition(int(text.size()));
    (void)edit->grab();
    const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    edit->setText(saved);
    return end - start;
}

// Each field of a window whose name matches shows `text` whole: the cursor travels as far as in
// a field far too wide to scroll, in the same font and style.
void expectFieldsShowWhole(QWidget *window, const QRegularExpression &names, const QString &text)
{
    window->show();
    QApplication::processEvents();
    int checked = 0;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>(names)) {
        SCOPED_TRACE(edit->objectName().toStdString());
        QLineEdit roomy(edit->parentWidget());
        roomy.setFont(edit->font());
        roomy.setGeometry(0, 0, 1000, edit->height());
        EXPECT_EQ(cursorTravel(edit, text), cursorTravel(&roomy, text)) << "width " << edit->width();
        // Still inside the box that holds it.
        EXPECT_TRUE(edit->parentWidget()->rect().contains(edit->geometry()));
        ++checked;
    }
    EXPECT_GT(checked, 0) << names.pattern().toStdString();
}

const QString kOctetText = QStringLiteral("255");

TEST(HiDpiAddressFields, GeneralParametersOctetsShowTwoFiftyFiveAndStayInTheirRows)
{
    // Every model with address rows: PROFINET, Modbus TCP master and slave, EtherNet/IP, SNMP
    // and plain Ethernet.
    const QRegularExpression octets(QStringLiteral("^E_(\\w+_)?(IP|SM|GAT)[1-4]$"));
    for (const ModelType type : catalogue::allModelTypes()) {
        SCOPED_TRACE(type);
        test::TempWorkspace workspace;
        Session session(type, workspace.path());
        session.openProjectFolder(workspace.makeProject(QStringLiteral("P")));
        test::RecordingNotifier notifier;
        TFParGen window(session, notifier);
        if (window.findChildren<QLineEdit *>(octets).isEmpty())
            continue;
        expectFieldsShowWhole(&window, octets, kOctetText);
        // The four octets of a row follow each other without overlap, right of the caption.
        for (QLineEdit *first : window.findChildren<QLineEdit *>(octets)) {
            if (!first->objectName().endsWith(u'1'))
                continue;
            const QString stem = first->objectName().chopped(1);
            const QRect row = first->geometry();
            for (QWidget *caption : first->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                const QRect box = caption->geometry();
                if (caption->isVisible() && !qobject_cast<QLineEdit *>(caption) && box.x() < row.x() &&
                    box.top() <= row.bottom() && box.bottom() >= row.top()) {
                    EXPECT_LT(box.right(), row.x()) << first->objectName().toStdString();
                }
            }
            for (int i = 2; i <= 4; ++i) {
                const auto *previous = child<QLineEdit>(&window, stem + QString::number(i - 1));
                const auto *next = child<QLineEdit>(&window, stem + QString::number(i));
                EXPECT_LT(previous->geometry().right(), next->x()) << next->objectName().toStdString();
            }
        }
        if (type == 1)
            test::savePng(&window, QStringLiteral("hidpi_pargen_%1%2").arg(type).arg(scaleSuffix()));
        window.close();
    }
}

TEST(HiDpiAddressFields, DeviceWindowsShowAWholeAddress)
{
    test::TempWorkspace workspace;
    Session session(11, workspace.path());
    session.start();
    session.createProject(QStringLiteral("Line2"));
    test::RecordingNotifier notifier;
    const QRegularExpression octets(QStringLiteral("^E_IP[1-4]$"));
    {
        TFBootTCP window(session, notifier);
        expectFieldsShowWhole(&window, octets, kOctetText);
        test::savePng(&window, QStringLiteral("hidpi_ethernet_update") + scaleSuffix());
        window.close();
    }
    {
        TFAdvanceFunctions window(session, notifier);
        expectFieldsShowWhole(&window, QRegularExpression(QStringLiteral("^E_IP_Address$")),
                              QStringLiteral("255.255.255.255"));
        test::savePng(&window, QStringLiteral("hidpi_advanced_functions") + scaleSuffix());
        window.close();
    }
    {
        mbus::TFScanDecode window(session, notifier);
        expectFieldsShowWhole(&window, octets, kOctetText);
        test::savePng(&window, QStringLiteral("hidpi_scan_decode") + scaleSuffix());
        window.close();
    }
}

} // namespace
} // namespace tessaro
