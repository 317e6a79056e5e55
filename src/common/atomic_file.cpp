#include "common/atomic_file.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace tessaro {

Status writeFileAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    auto failure = [&path, &file]() {
        Error error(QCoreApplication::translate("tessaro", "Cannot write %1: %2").arg(path, file.errorString()));
        error.file = path;
        return error;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failure();
    if (file.write(data) != data.size()) {
        const Error error = failure();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return failure();
    return Status::success();
}

} // namespace tessaro
