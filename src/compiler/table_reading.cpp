/*
 * Turns table cell texts into 32-bit whole numbers with parseWholeNumber. A required column
 * becomes either a value or an Error that carries the file, the 1-based row and the attribute. An
 * optional column falls back to a given value and reports nothing.
 */
#include "compiler/table_reading.h"

#include "common/number_conversion.h"

namespace tessaro::compiler {

Result<qint32> tableNumber(const QDomElement &row, const QString &attribute, const QString &fileName, int rowNumber)
{
    return tableNumber(row.attribute(attribute), attribute, fileName, rowNumber);
}

Result<qint32> tableNumber(const QString &text, const QString &attribute, const QString &fileName, int rowNumber)
{
    if (const auto value = parseWholeNumber(text))
        return *value;
    // The message and the structured fields name the same place, so a caller can show the text or
    // point at the cell.
    Error error(QStringLiteral("%1, row %2, attribute %3: \"%4\" is not a valid whole number.")
                    .arg(fileName)
                    .arg(rowNumber)
                    .arg(attribute, text));
    error.file = fileName;
    error.row = rowNumber;
    error.attribute = attribute;
    return error;
}

qint32 tableNumberOr(const QDomElement &row, const QString &attribute, qint32 fallback)
{
    return parseWholeNumber(row.attribute(attribute)).value_or(fallback);
}

} // namespace tessaro::compiler
