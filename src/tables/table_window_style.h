#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tessaro::tables {

// The program's title panel (the configurator code in the large grey L_SW_Code label, the window's
// sub-title L_SW_Desc under it) with the margins of a window's edge. The labels are its children.
QWidget *makeTitlePanel(QWidget *parent, const QString &configuratorCode, QLabel **description);

// A window button that Enter in a grid never presses.
QPushButton *makeWindowButton(QWidget *parent, const char *objectName);

} // namespace tessaro::tables
