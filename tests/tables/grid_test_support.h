#pragma once

// Acting on a table grid as a user does: through its in-place editors and check boxes.

#include "tables/table_grid_view.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

namespace tessaro::test {

// Types text into a cell through its in-place editor and ends with Enter.
inline void typeIntoCell(tables::TableGridView *view, int row, int modelColumn, const QString &text)
{
    const QModelIndex index = view->model()->index(row, modelColumn);
    view->setCurrentIndex(index);
    view->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(index));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
}

// Picks an entry of a list cell through its drop-down editor.
inline void chooseInCell(tables::TableGridView *view, int row, int modelColumn, const QString &entry)
{
    const QModelIndex index = view->model()->index(row, modelColumn);
    view->setCurrentIndex(index);
    view->edit(index);
    auto *combo = qobject_cast<QComboBox *>(view->indexWidget(index));
    ASSERT_NE(combo, nullptr);
    const int position = combo->findText(entry);
    ASSERT_GE(position, 0) << entry.toStdString();
    combo->setCurrentIndex(position);
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();
}

inline void clickCheckBox(tables::TableGridView *view, int row, int modelColumn)
{
    const QRect rect = view->visualRect(view->model()->index(row, modelColumn));
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = rect;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect indicator = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, indicator.center());
}

} // namespace tessaro::test
