#pragma once

#include <QString>

class QLineEdit;

namespace tessaro {

// The width a line edit needs to show `sample` whole, without scrolling: the text in the
// edit's own font, the room QLineEdit keeps beside the text and for the cursor, and the frame,
// border and padding its style (a style sheet included) draws around it. Polishes the edit
// first so the window's font and style sheet apply. Widths are logical pixels: at any scale
// factor the font grows with the device pixel ratio, so the width still fits.
int lineEditWidthFor(QLineEdit *edit, const QString &sample);

// One part of a dotted address ("255").
int octetFieldWidth(QLineEdit *edit);

// Fixes the width of a field in a layout to what one part of a dotted address ("255") or a
// whole address ("255.255.255.255") needs, and sizes it again whenever its font or style
// changes: a field may take its window's font or style sheet only once it reaches its final
// parent, after it was made.
void fitOctetField(QLineEdit *edit);
void fitDottedAddressField(QLineEdit *edit);

} // namespace tessaro
