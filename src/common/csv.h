#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace tessaro {

// Comma-separated values as RFC 4180 has them: records end in CRLF, a field holding a comma,
// a quote, CR or LF is quoted and its quotes doubled. Text is UTF-8.
QByteArray csvBytes(const QList<QStringList> &records);

// The records of CSV text. Takes CRLF or LF line ends, an optional UTF-8 byte order mark (as
// spreadsheets save it) and a last record without line end. A quote inside an unquoted field
// or text after a closing quote is an error naming the record, since guessing would move
// values into the wrong columns.
Result<QList<QStringList>> parseCsv(const QByteArray &bytes);

} // namespace tessaro
