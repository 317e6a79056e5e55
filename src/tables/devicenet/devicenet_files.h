#pragma once

#include "common/result.h"

#include <QList>
#include <QString>

#include <optional>

namespace tessaro::tables::devicenet {

inline constexpr int kNetworkRows = 64; // slaves of the network table
inline constexpr int kMaxBytesPerSlave = 65535;

inline const QString kNetworkFile = QStringLiteral("DNETM_Net.xml");
inline const QString kOffsetsFile = QStringLiteral("DNETM_DefOff.xml");

// One row element of DNETM_Net.xml with its attributes as typed; nullopt for an absent one.
struct NetworkRow
{
    std::optional<QString> id;
    std::optional<QString> nbIn;
    std::optional<QString> nbOut;
    std::optional<QString> resetDeviceNet;
    std::optional<QString> resetProfinet;
    std::optional<QString> mnemonic;
};

// One row element under ByteIN or ByteOUT of DNETM_DefOff.xml, attributes as typed.
struct OffsetRow
{
    std::optional<QString> offset;
    std::optional<QString> mnemonic;
};

// One Nodo_DNET element: its ByteIN and ByteOUT rows; nullopt when the element is absent.
struct OffsetNode
{
    std::optional<QList<OffsetRow>> byteIn;
    std::optional<QList<OffsetRow>> byteOut;
};

// The children of the root of DNETM_Net.xml in file order, at most kNetworkRows of them;
// totalRows, when given, receives the count of all of them. A missing file gives an empty
// list; a malformed one the reader's error.
Result<QList<NetworkRow>> readNetworkFile(const QString &path, qsizetype *totalRows = nullptr);

// The Nodo_DNET children of DNETM_DefOff.xml in file order, at most kNetworkRows of them, each
// with at most kMaxBytesPerSlave rows per direction. Offsets belong to slaves by position.
Result<QList<OffsetNode>> readOffsetsFile(const QString &path);

} // namespace tessaro::tables::devicenet
