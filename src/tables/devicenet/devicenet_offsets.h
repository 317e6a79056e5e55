#pragma once

#include "common/result.h"
#include "tables/devicenet/devicenet_limits.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaro {
class TextTable;
}

namespace tessaro::tables::devicenet {

inline constexpr qint32 kDefaultProfinetBytes = 1438;
inline const QString kNoOffset = QStringLiteral("None");

// One slave of the offsets window: counts from the network file, and per byte its PROFINET
// offset ("None" or a decimal text) and its mnemonic.
struct TSlave_DN
{
    quint8 ID = 0;
    quint16 ByteIN = 0;
    quint16 ByteOUT = 0;
    QString Mnemonic; // the slave's mnemonic, shown in the slave list
    QStringList SL_ByteIN;
    QStringList SL_ByteIN_M;
    QStringList SL_ByteOUT;
    QStringList SL_ByteOUT_M;

    // A new record: every offset "None", every mnemonic empty.
    static TSlave_DN create(quint8 id, quint16 byteIn, quint16 byteOut, const QString &mnemonic = {});
};

// The offsets of every byte of every slave, rebuilt from the saved network file each time
// the window is shown. The association record-slave is the position in the network file.
class DeviceNetOffsets
{
public:
    // Reads the PROFINET area sizes, the slaves of the network file and the offsets file.
    // On an error the records loaded up to then stay and the error is returned.
    Status load(const QString &parGenPath, const QString &networkPath, const QString &offsetsPath);

    qint32 maxByteIn() const { return m_maxByteIn; }
    qint32 maxByteOut() const { return m_maxByteOut; }
    // "None", "0", ..., MAX - 1.
    QStringList inputChoices() const { return choices(m_maxByteIn); }
    QStringList outputChoices() const { return choices(m_maxByteOut); }

    QList<TSlave_DN> &slaves() { return m_slaves; }
    const QList<TSlave_DN> &slaves() const { return m_slaves; }

    // The message of the first output offset used twice, nullopt when there is none. Input
    // offsets may repeat.
    std::optional<QString> duplicateOutputMessage(const TextTable &texts) const;
    // The check on OK and of the stored files: the duplicate output offsets, then the limits
    // of the bank (checkDeviceNetLimits), as the compile judges the files.
    std::optional<QString> checkMessage(const TextTable &texts) const;
    // The slaves and mapped bytes as the compile reads them from the saved files.
    DeviceNetFigures figures() const;

    // DNETM_DefOff.xml: Define_Offset, one Nodo_DNET per record with its ByteIN and ByteOUT rows.
    QByteArray fileBytes(const QString &swVersion) const;
    Status save(const QString &path, const QString &swVersion) const;

private:
    static QStringList choices(qint32 count);

    qint32 m_maxByteIn = kDefaultProfinetBytes;
    qint32 m_maxByteOut = kDefaultProfinetBytes;
    qsizetype m_networkRows = 0; // rows of the network file, also those beyond the slave list
    QList<TSlave_DN> m_slaves;
};

} // namespace tessaro::tables::devicenet
