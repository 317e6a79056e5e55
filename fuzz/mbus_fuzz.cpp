// Feeds arbitrary bytes to the long-frame checks and the wired answer decoder.
//
// The first byte chooses how the rest is used: even, the rest is a received datagram as it
// stands (frame checks, then the decoder when they pass); odd, the rest is the inside of a long
// frame (C, A, CI, header, records) that is wrapped into a frame with correct length fields,
// checksum and stop byte, so that random bytes reach the record walk instead of failing the checksum.

#include "mbus/mbus_decoder.h"

#include <QDateTime>
#include <QLocale>

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace tessaro::mbus;

namespace {

void decode(std::span<const quint8> frame, const DecodeEnvironment &environment)
{
    const FrameFault fault = checkLongFrame(frame);
    (void)frameFaultText(fault, frame);
    if (fault != FrameFault::None)
        return;
    std::vector<TSlave_MBus> meters;
    const StoredSlave first = Store_Wired_Slave(meters, -1, frame, environment);
    if (first.moreRecords)
        (void)Store_Wired_Slave(meters, first.index, frame, environment);
    for (const TVariable_MBus &variable : meters.at(0).List_Var) {
        // Touch every text so that a bad one shows up here.
        volatile qsizetype total = variable.ValueStr.size() + variable.Desc_Type_Data.size() +
                                   variable.DataFieldStr.size() + variable.descdim.size() + variable.VIFE.size() +
                                   variable.DIFE.size() + variable.totdati.size() + variable.VIF_ASCII.size();
        (void)total;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const DecodeEnvironment environment(QLocale::c(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    if (size == 0)
        return 0;
    const std::span<const quint8> rest(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        decode(rest, environment);
        return 0;
    }
    std::vector<quint8> frame;
    frame.reserve(rest.size() + 6);
    const quint8 l = quint8(rest.size());
    frame.insert(frame.end(), {0x68, l, l, 0x68});
    frame.insert(frame.end(), rest.begin(), rest.end());
    quint8 sum = 0;
    for (const quint8 b : rest)
        sum = quint8(sum + b);
    frame.push_back(sum);
    frame.push_back(0x16);
    decode(frame, environment);
    return 0;
}
