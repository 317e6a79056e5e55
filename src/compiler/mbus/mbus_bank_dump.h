#pragma once

#include "compiler/bank_dump.h"

namespace tessaro::compiler {

// The sections of an M-Bus bank file: block A and the network stream (bank.bin), block B
// (bank1.bin), the stream alone (bank2.bin) or the SNMP object records (bank3.bin), told apart by
// the file name or, for another name, by the file's shape. Every position the stream stores is
// checked to lie inside the file; one that does not is a fault of its section.
Result<QList<DumpSection>> describeMBusBank(const QByteArray &bytes, ModelType type, const QString &fileName);

} // namespace tessaro::compiler
