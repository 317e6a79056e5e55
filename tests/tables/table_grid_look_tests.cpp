// How the generic grid looks and sizes itself: alignment by column kind, centred check boxes,
// the stretching last column, columns as wide as their headers and room for ten rows.

#include "lang/text_table.h"
#include "project/session.h"
#include "shell/ui_test_support.h"
#include "support/test_support.h"
#include "tables/table_grid.h"
#include "tables/table_grid_model.h"
#include "tables/table_grid_view.h"
#include "tables/table_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;

namespace {

constexpr int kHeaderEntry = 1100; // any entry: the tests set its text

ColumnDescriptor column(ColumnKind kind, const char *header, int width = 0)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(header);
    descriptor.fixedHeader = descriptor.attribute;
    descriptor.absentText = QString();
    descriptor.width = width;
    if (kind == ColumnKind::List)
        descriptor.listEntries = {QStringLiteral("Byte"), QStringLiteral("Word")};
    return descriptor;
}

// One grid over its own texts, schema and cells, shown on its own.
struct LookGrid
{
    explicit LookGrid(const QList<ColumnDescriptor> &columns, int rows = 20)
    {
        schema.rowCount = rows;
        schema.columns = columns;
        grid = TableGrid(schema);
        model.setGrid(&schema, &grid);
        view.setGridModel(&model);
    }

    void show(int width, int height)
    {
        view.resize(width, height);
        view.show();
        QApplication::processEvents();
    }

    QModelIndex index(int row, int modelColumn) const { return model.index(row, modelColumn); }

    TextTable texts;
    GridSchema schema;
    TableGrid grid;
    TableGridModel model{texts};
    TableGridView view;
};

Qt::Alignment alignment(const QModelIndex &index)
{
    return Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
}

// The bounding box of the pixels in which two images of the same size differ.
QRect differingPixels(const QImage &a, const QImage &b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(GridLook, CellsAlignByTheirColumnKind)
{
    LookGrid look({column(ColumnKind::Number, "Slave"), column(ColumnKind::List, "Type"),
                   column(ColumnKind::Mnemonic, "Name"), column(ColumnKind::ReadOnly, "Note"),
                   column(ColumnKind::CheckBox, "Enable")});
    look.grid.setCell(0, 0, QStringLiteral("abc")); // by kind, not by what the cell holds
    look.grid.setCell(0, 2, QStringLiteral("42"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const struct
    {
        int modelColumn;
        Qt::Alignment expected;
    } cases[] = {{0, right}, {1, right}, {2, left}, {3, left}, {4, left}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.modelColumn);
        EXPECT_EQ(alignment(look.index(0, c.modelColumn)), c.expected);
    }

    // The editor of a number types at the right, a mnemonic's at the left.
    look.show(600, 400);
    for (const auto &c : {cases[1], cases[3]}) {
        look.view.setCurrentIndex(look.index(1, c.modelColumn));
        look.view.edit(look.view.currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(look.view.indexWidget(look.view.currentIndex()));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->alignment() & Qt::AlignHorizontal_Mask, c.expected & Qt::AlignHorizontal_Mask);
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

TEST(GridLook, CheckBoxIsDrawnInTheMiddleAndTogglesFromAnywhereInItsCell)
{
    LookGrid look({column(ColumnKind::CheckBox, "Enable", 140), column(ColumnKind::Mnemonic, "Name")});
    QUndoStack undo;
    look.model.setUndoStack(&undo);
    look.show(600, 400);
    look.view.setCurrentIndex(look.index(5, 2)); // focus and selection away from the cells looked at
    const QModelIndex cell = look.index(0, 1);
    const QRect rect = look.view.visualRect(cell);

    // What ticking changes on screen lies in the middle of the cell.
    const QImage unticked = look.view.viewport()->grab(rect).toImage();
    look.grid.setCell(0, 0, QStringLiteral("Y"));
    look.model.rowsChangedFrom(0);
    look.view.viewport()->repaint();
    const QImage ticked = look.view.viewport()->grab(rect).toImage();
    const QRect box = differingPixels(unticked, ticked);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.center().x(), rect.width() / 2, 2);
    EXPECT_NEAR(box.center().y(), rect.height() / 2, 2);
    auto *delegate = qobject_cast<TableCellDelegate *>(look.view.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    QStyleOptionViewItem option;
    option.initFrom(&look.view);
    option.rect = rect;
    option.widget = &look.view;
    EXPECT_TRUE(delegate->checkIndicatorRect(option).contains(box.translated(rect.topLeft())));

    // A plain click anywhere in the cell toggles it, one undo step each; a click extending the
    // selection does not.
    const struct
    {
        QPoint at;
        Qt::KeyboardModifiers modifiers;
        const char *expected;
    } clicks[] = {{{rect.left() + 3, rect.center().y()}, {}, "N"},
                  {{rect.right() - 3, rect.top() + 3}, {}, "Y"},
                  {rect.center(), {}, "N"},
                  {rect.center(), Qt::ShiftModifier, "N"},
                  {rect.center(), Qt::ControlModifier, "N"}};
    int steps = 0;
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.expected);
        const QString before = look.grid.cell(0, 0);
        QTest::mouseClick(look.view.viewport(), Qt::LeftButton, click.modifiers, click.at);
        EXPECT_EQ(look.grid.cell(0, 0), QString::fromLatin1(click.expected));
        steps += look.grid.cell(0, 0) != before ? 1 : 0;
        EXPECT_EQ(undo.count(), steps);
    }
    // A press in one cell released in the check-box cell is a drag, not a click.
    const QPoint other = look.view.visualRect(look.index(1, 1)).center();
    QTest::mousePress(look.view.viewport(), Qt::LeftButton, {}, other);
    QTest::mouseRelease(look.view.viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(look.grid.cell(0, 0), QStringLiteral("N"));

    look.view.setCurrentIndex(cell);
    QTest::keyClick(&look.view, Qt::Key_Space);
    EXPECT_EQ(look.grid.cell(0, 0), QStringLiteral("Y"));
    undo.undo();
    EXPECT_EQ(look.grid.cell(0, 0), QStringLiteral("N"));

    look.schema.readOnly = true; // a grid nobody types into ticks nothing either
    QTest::mouseClick(look.view.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::keyClick(&look.view, Qt::Key_Space);
    EXPECT_EQ(look.grid.cell(0, 0), QStringLiteral("N"));
}

TEST(GridLook, LayoutsNeverShrinkTheGridBelowTenRows)
{
    LookGrid look({column(ColumnKind::Number, "Slave", 200), column(ColumnKind::Mnemonic, "Name", 300)}, 40);
    const int rowHeight = look.view.verticalHeader()->defaultSectionSize();
    EXPECT_GE(look.view.minimumSizeHint().height(),
              look.view.horizontalHeader()->sizeHint().height() + TableGridView::kMinimumRows * rowHeight);

    // Squeezed by its window's layout, narrow enough for a horizontal scroll bar: ten whole
    // rows still show.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    look.view.setParent(&window);
    layout->addWidget(&look.view);
    window.resize(300, 60);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(look.view.horizontalScrollBar()->isVisible());
    EXPECT_GE(look.view.viewport()->height(), TableGridView::kMinimumRows * rowHeight);
    look.view.setParent(nullptr); // the look owns it
}

TEST(GridLook, LastShownColumnTakesTheRoomLeftAndTheOthersKeepTheirWidths)
{
    // Hidden and invisible columns after the last shown one.
    ColumnDescriptor invisible = column(ColumnKind::Mnemonic, "Later", 90);
    invisible.visible = false;
    LookGrid look({column(ColumnKind::Number, "Slave", 80), column(ColumnKind::Mnemonic, "Name", 150),
                   column(ColumnKind::Hidden, "Extra", 60), invisible});
    look.show(800, 400);
    const int last = 2;
    EXPECT_EQ(look.view.columnWidth(1), 80);
    EXPECT_EQ(look.view.columnViewportPosition(last) + look.view.columnWidth(last), look.view.viewport()->width());
    EXPECT_GT(look.view.columnWidth(last), 150);

    look.view.resize(1000, 400);
    QApplication::processEvents();
    EXPECT_EQ(look.view.columnWidth(1), 80);
    EXPECT_EQ(look.view.columnViewportPosition(last) + look.view.columnWidth(last), look.view.viewport()->width());
    EXPECT_EQ(look.view.layoutWidth(last), 150);

    // Narrower than the columns: the last keeps its own width and the grid scrolls.
    look.view.resize(200, 400);
    QApplication::processEvents();
    EXPECT_EQ(look.view.columnWidth(1), 80);
    EXPECT_GE(look.view.columnWidth(last), 150);
}

TEST(GridLook, ColumnsAreAsWideAsTheirHeadersAgainAfterALanguageChange)
{
    ColumnDescriptor named = column(ColumnKind::Number, "", 60);
    named.headerEntry = kHeaderEntry;
    LookGrid look({named, column(ColumnKind::List, "Type", 100), column(ColumnKind::Mnemonic, "Name", 150)});
    look.texts.setText(kHeaderEntry, QStringLiteral("Id"));
    look.view.applyColumnLayout();
    look.show(800, 400);
    const QFontMetrics metrics(look.view.horizontalHeader()->font());
    EXPECT_EQ(look.view.columnWidth(1), 60); // a short header keeps the set width

    const QString longer = QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitän");
    look.texts.setText(kHeaderEntry, longer);
    look.model.retranslate();
    EXPECT_GT(look.view.columnWidth(1), metrics.horizontalAdvance(longer));
    EXPECT_EQ(look.view.columnWidth(2), 100);

    // Back to the short header: back to the set width, never below it.
    look.texts.setText(kHeaderEntry, QStringLiteral("Id"));
    look.model.retranslate();
    EXPECT_EQ(look.view.columnWidth(1), 60);

    // A column the user widened keeps its width when its header gets shorter.
    look.view.setColumnWidth(2, 320);
    look.model.retranslate();
    EXPECT_EQ(look.view.columnWidth(2), 320);

    // A set width narrower than the header from the start.
    look.texts.setText(kHeaderEntry, longer);
    look.view.applyColumnLayout();
    EXPECT_GT(look.view.columnWidth(1), metrics.horizontalAdvance(longer));
}

class GridLookWindowTest : public ::testing::Test
{
protected:
    GridLookWindowTest()
    {
        workspace.makeProject(QStringLiteral("P"));
        session.start();
        session.openProject(QStringLiteral("P"));
    }

    test::TempWorkspace workspace;
    Session session{1, workspace.path()};
    RowClipboard clipboard;
};

TEST_F(GridLookWindowTest, WindowKeepsItsWidthAndTenRowsAcrossShowings)
{
    GridSchema grid;
    grid.rowCount = 16;
    grid.objectName = QStringLiteral("ASG_Look");
    grid.columns = {column(ColumnKind::Number, "Slave"), column(ColumnKind::List, "Type"),
                    column(ColumnKind::CheckBox, "Enable"), column(ColumnKind::Mnemonic, "Name"),
                    column(ColumnKind::Hidden, "Extra")};
    TableSchema schema;
    schema.fileName = QStringLiteral("Look_Table.xml");
    schema.rootElement = QStringLiteral("Look_Table");
    schema.grids = {grid};
    schema.texts = {546, 547, 548, 549, 550, 551};
    TableWindow window(session, clipboard, schema);
    window.show();
    QApplication::processEvents();
    auto *view = window.findChild<TableGridView *>(QStringLiteral("ASG_Look"));
    ASSERT_NE(view, nullptr);
    for (int row = 0; row < 3; ++row) {
        window.tableData()[0].setCell(row, 0, QString::number(row * 250 + 7));
        window.tableData()[0].setCell(row, 1, QStringLiteral("Word"));
        window.tableData()[0].setCell(row, 2, row == 1 ? QStringLiteral("N") : QStringLiteral("Y"));
        window.tableData()[0].setCell(row, 3, QStringLiteral("Pump %1").arg(row + 1));
    }
    view->viewport()->update();
    test::savePng(&window, QStringLiteral("grid_look_window"));

    // The stretched last column does not feed back into the width of the next showing.
    const int width = window.width();
    window.hide();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.width(), width);

    window.resize(width, 80);
    QApplication::processEvents();
    EXPECT_GE(view->viewport()->height(), TableGridView::kMinimumRows * view->verticalHeader()->defaultSectionSize());
    window.reject();
}
