#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace tessaro::tables {

// The look the table windows share: a light cream background and grey labels.
void applyTableWindowStyle(QDialog *window);

// The title panel: the configurator code in a large grey L_SW_Code label with the window's
// sub-title (L_SW_Desc) under it. Returns the panel; the labels are its children.
QWidget *makeTitlePanel(QWidget *parent, const QString &configuratorCode, QLabel **description);

// A window button that Enter in a grid never presses.
QPushButton *makeWindowButton(QWidget *parent, const char *objectName);

} // namespace tessaro::tables
