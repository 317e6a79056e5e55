#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace tessaro::style {

// The common look of the configurator's windows: a light cream background, grey labels and
// flat buttons that light up in yellow under the mouse.
QColor background();
QColor labelGrey();
QColor highlight();

// The body font of every window (Verdana where installed).
QFont bodyFont();

// Gives a top-level window the common background, font and button look.
void applyWindowStyle(QWidget *window);

// The large grey configurator code at the top of a window.
void makeCodeLabel(QLabel *label);
// The bold sub-title under it, naming what the window is for.
void makeSubTitleLabel(QLabel *label);
// A bold grey label (step labels, group names).
void makeBoldLabel(QLabel *label);

// Text of a label that shows a link and reports its activation instead of opening it itself.
QString linkText(const QString &target, const QString &text);

// Resource path of one of the program's images (":/tessaro/images/<name>").
QString imagePath(const QString &name);

} // namespace tessaro::style
