#pragma once

#include "common/result.h"

#include <QDomElement>
#include <QString>

namespace tessaro::compiler {

// A numeric column of a table row. A column that is absent or does not convert stops the
// compile; the error names the file, the 1-based row and the attribute.
Result<qint32> tableNumber(const QDomElement &row, const QString &attribute, const QString &fileName, int rowNumber);

// The same for a cell text already read (a table loaded through its schema).
Result<qint32> tableNumber(const QString &text, const QString &attribute, const QString &fileName, int rowNumber);

// A numeric column whose absence or bad text means "no value": the fallback instead.
qint32 tableNumberOr(const QDomElement &row, const QString &attribute, qint32 fallback);

} // namespace tessaro::compiler
