#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>

namespace tessaro {

// Replaces the file whole or not at all: the data goes to a temporary file beside the target
// that is renamed over it only once everything has been written.
Status writeFileAtomically(const QString &path, const QByteArray &data);

} // namespace tessaro
