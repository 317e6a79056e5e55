/*
 * Simulates the meters behind an M-Bus analyzer. Meters are loaded from folders of hex telegram
 * files and tagged from option lists as silent, garbled or late, then answer the requests fed in
 * through handle. handle first watches for the analyzer's enable and disable commands; only while
 * analyzer mode is on does it pass valid short and long frames to shortFrame and longFrame. Those
 * find the addressed meters and answer with an acknowledge, a telegram, collision bytes or
 * nothing. Each meter keeps its selection flag, current telegram index and last FCB between calls.
 */
#include "gatesim/analyzer_bus.h"

#include "mbus/scan_protocol.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tessaro::gatesim {

namespace {

// The single-byte acknowledge a lone addressed meter sends after SND_NKE, an application reset or
// a selection.
constexpr quint8 kAck = 0xE5;

// Anchored at both ends and needing at least one digit, so an empty text does not match.
bool isHexDigits(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    return hex.match(text).hasMatch();
}

// The checksum byte of a long frame over its C ... last data bytes.
void rewriteChecksum(QByteArray &frame)
{
    // Must be redone after any byte from offset 4 on changes, as readdressing does with the
    // address byte.
    frame[frame.size() - 2] = char(mbus::frameChecksum(QByteArrayView(frame).sliced(4, frame.size() - 6)));
}

// Shape: 0x10, C, A, checksum, 0x16, where the checksum is C + A modulo 256; for example, C 0x5B
// with A 0x01 needs 0x5C.
bool isValidShortFrame(const QByteArray &frame)
{
    return frame.size() == 5 && quint8(frame[0]) == 0x10 && quint8(frame[4]) == 0x16 &&
           quint8(frame[3]) == quint8(quint8(frame[1]) + quint8(frame[2]));
}

// Shape: 0x68, L, L, 0x68, then L bytes of C, A, CI and data, then checksum and 0x16, so the total
// is L + 6. L 3 gives 9 bytes, the shortest accepted.
bool isValidLongFrame(const QByteArray &frame)
{
    return frame.size() >= 9 && quint8(frame[0]) == 0x68 && quint8(frame[3]) == 0x68 && frame[1] == frame[2] &&
           quint8(frame[1]) == frame.size() - 6 && quint8(frame[frame.size() - 1]) == 0x16 &&
           quint8(frame[frame.size() - 2]) == mbus::frameChecksum(QByteArrayView(frame).sliced(4, frame.size() - 6));
}

// A meter matches by primary address or by identification; one of the two is enough.
bool matchesList(const MeterList &list, const SimMeter &meter)
{
    return list.addresses.contains(meter.address) || list.identifications.contains(meter.identification);
}

} // namespace

// Items are split on commas, empty ones skipped, and classified by length: up to three characters
// must be a decimal 0 to 250, four to eight must be hex digits, and anything else ends parsing
// with an error naming the item. Example: "5, 1234ABCD" gives address 5 and identification
// 0x1234ABCD.
Result<MeterList> MeterList::parse(const QString &text)
{
    MeterList list;
    for (const QString &raw : text.split(u',', Qt::SkipEmptyParts)) {
        const QString item = raw.trimmed();
        bool ok = false;
        if (item.size() <= 3) {
            const int address = item.toInt(&ok);
            if (ok && address >= 0 && address <= 250) {
                list.addresses.append(address);
                continue;
            }
        } else if (item.size() <= 8 && isHexDigits(item)) {
            // At most eight hex digits always fit in 32 bits, so ok is not checked.
            list.identifications.append(item.toUInt(&ok, 16));
            continue;
        }
        return Error(QStringLiteral("not a primary address (0 to 250) or an identification (4 to 8 hexadecimal "
                                    "digits): %1")
                         .arg(item));
    }
    return list;
}

// An empty folder name means no meters and is not an error. Files are read in name order, so with
// readdress the first file by name gets address 1.
Result<QList<SimMeter>> AnalyzerBus::loadMeters(const QString &dir, bool readdress)
{
    QList<SimMeter> meters;
    if (dir.isEmpty())
        return meters;
    const QDir folder(dir);
    if (!folder.exists())
        return Error(QStringLiteral("--meters: no folder %1").arg(dir));
    const QStringList files = folder.entryList({QStringLiteral("*.hex")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return Error(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        SimMeter meter;
        meter.name = name;
        int lineNumber = 0;
        while (!file.atEnd()) {
            ++lineNumber;
            // Simplifying and then removing blanks accepts telegrams written with spaces between
            // bytes.
            const QString line = QString::fromLatin1(file.readLine()).simplified().remove(u' ');
            if (line.isEmpty())
                continue;
            const QByteArray telegram = QByteArray::fromHex(line.toLatin1());
            // Hex and even length are checked first because fromHex skips characters it cannot
            // read. The 15-byte minimum keeps the address, CI and identification bytes read below
            // inside the frame.
            if (!isHexDigits(line) || line.size() % 2 != 0 || !isValidLongFrame(telegram) || telegram.size() < 15)
                return Error(QStringLiteral("%1 line %2: not an M-Bus long frame").arg(name).arg(lineNumber));
            meter.telegrams.append(telegram);
        }
        // A file with only blank lines adds no meter.
        if (meter.telegrams.isEmpty())
            continue;
        // Address, identification and header come from the first telegram only.
        const QByteArray &first = meter.telegrams.first();
        meter.address = quint8(first[5]);
        const quint8 ci = quint8(first[6]);
        // For CI 0x76 and 0x77 the identification bytes are read from offset 7 upward, for every
        // other CI from 10 downward; with CI 0x72, bytes 78 56 34 12 at offsets 7 to 10 give
        // 0x12345678.
        const bool mostSignificantFirst = ci == 0x76 || ci == 0x77;
        for (int i = 0; i < 4; ++i) {
            const quint8 b = quint8(first[mostSignificantFirst ? 7 + i : 10 - i]);
            meter.identification = meter.identification << 8 | b;
        }
        // The four bytes after the identification become the header only for CI 0x72 and 0x76
        // telegrams of at least 17 bytes; for 0x76 the first two are swapped before storing.
        if ((ci == 0x72 || ci == 0x76) && first.size() >= 17) {
            std::array<quint8, 4> header{quint8(first[11]), quint8(first[12]), quint8(first[13]), quint8(first[14])};
            if (mostSignificantFirst)
                std::swap(header[0], header[1]);
            meter.header = header;
        }
        meters.append(meter);
    }
    if (readdress) {
        // Addresses run from 1 up to the meter count in file-name order, so a folder with more
        // meters than the last primary address is refused.
        if (meters.size() > mbus::kLastPrimaryAddress)
            return Error(
                QStringLiteral("--readdress numbers at most 250 meters, the folder has %1").arg(meters.size()));
        for (int i = 0; i < meters.size(); ++i) {
            meters[i].address = quint8(i + 1);
            for (QByteArray &telegram : meters[i].telegrams) {
                // Every telegram of the meter gets the new address, and its checksum is recomputed
                // so the frame stays valid.
                telegram[5] = char(i + 1);
                rewriteChecksum(telegram);
            }
        }
    }
    return meters;
}

// Flags are fixed at construction. A meter found in several late lists takes the delay of the last
// matching one.
AnalyzerBus::AnalyzerBus(QList<SimMeter> meters, const AnalyzerOptions &options, bool garbleAll)
    : m_meters(std::move(meters)), m_options(options)
{
    for (SimMeter &meter : m_meters) {
        meter.silent = matchesList(options.silent, meter);
        meter.garbled = garbleAll || matchesList(options.garble, meter);
        for (const auto &[list, ms] : options.late) {
            if (matchesList(list, meter))
                meter.lateMs = ms;
        }
    }
}

// Enable and disable are compared as whole requests before any frame parsing. When the analyzer is
// configured as not enabled, they go unanswered and the mode is left as it was. badAnalyzerAnswer
// appends one extra byte to the enable answer.
QList<SimReply> AnalyzerBus::handle(const QByteArray &request)
{
    if (request == mbus::kEnableCommand) {
        if (!m_options.enabled)
            return {};
        m_analyzerMode = true;
        QByteArray answer = mbus::kEnabledAnswer.toByteArray();
        if (m_options.badAnalyzerAnswer)
            answer.append('!');
        return {SimReply{answer}};
    }
    if (request == mbus::kDisableCommand) {
        if (!m_options.enabled)
            return {};
        m_analyzerMode = false;
        return {SimReply{mbus::kDisabledAnswer.toByteArray()}};
    }
    if (!m_analyzerMode)
        return {};
    if (isValidShortFrame(request))
        return shortFrame(request);
    if (isValidLongFrame(request))
        return longFrame(request);
    return {}; // a frame with a wrong checksum or shape: the meters do not hear it
}

// Silent meters are never addressed. Broadcast picks every other meter, the selected address picks
// meters whose selected flag is set, and any other address picks meters with that primary address.
QList<int> AnalyzerBus::addressed(quint8 address) const
{
    QList<int> found;
    for (int i = 0; i < m_meters.size(); ++i) {
        const SimMeter &meter = m_meters[i];
        if (meter.silent)
            continue;
        if (address == mbus::kBroadcastAddress || (address == mbus::kSelectedAddress && meter.selected) ||
            (address != mbus::kSelectedAddress && meter.address == address))
            found.append(i);
    }
    return found;
}

SimReply AnalyzerBus::reply(const SimMeter &meter, QByteArray datagram) const
{
    return SimReply{std::move(datagram), meter.lateMs};
}

// No meter gives no reply; two or more give the configured collision bytes instead; exactly one
// gives kAck with that meter's delay.
QList<SimReply> AnalyzerBus::acknowledge(const QList<int> &meters) const
{
    if (meters.isEmpty())
        return {};
    if (meters.size() > 1)
        return {SimReply{m_options.collisionBytes}};
    return {reply(m_meters[meters.first()], QByteArray(1, char(kAck)))};
}

void AnalyzerBus::resetReading(SimMeter &meter)
{
    // -1 makes the next REQ_UD2 start at the first telegram whatever its FCB.
    meter.current = -1;
}

QList<SimReply> AnalyzerBus::shortFrame(const QByteArray &frame)
{
    const quint8 c = quint8(frame[1]);
    const quint8 address = quint8(frame[2]);
    const QList<int> meters = addressed(address);
    if (c == 0x40) { // SND_NKE
        for (const int i : meters) {
            resetReading(m_meters[i]);
            // SND_NKE to the selected address also ends the selection of the meters it reaches.
            if (address == mbus::kSelectedAddress)
                m_meters[i].selected = false;
        }
        // Broadcast is never acknowledged, even though the meters were reset.
        if (address == mbus::kBroadcastAddress)
            return {};
        return acknowledge(meters);
    }
    if ((c & 0xDF) == 0x5B) { // REQ_UD2, FCB in bit 5
        if (address == mbus::kBroadcastAddress || meters.isEmpty())
            return {};
        if (meters.size() > 1)
            return {SimReply{m_options.collisionBytes}};
        SimMeter &meter = m_meters[meters.first()];
        const bool fcb = c & 0x20;
        // The first request after a reset returns telegram 0, and later ones advance only when the
        // FCB changes. With three telegrams and FCBs 1, 0, 0, 1 after a reset, the indexes are 0,
        // 1, 1, 2.
        if (meter.current < 0)
            meter.current = 0;
        else if (fcb != meter.lastFcb)
            meter.current = (meter.current + 1) % int(meter.telegrams.size());
        meter.lastFcb = fcb;
        QByteArray telegram = meter.telegrams[meter.current];
        // A garbled meter sends its telegram with the checksum byte raised by one, wrapping at
        // 0xFF.
        if (meter.garbled)
            telegram[telegram.size() - 2] = char(quint8(telegram[telegram.size() - 2]) + 1);
        return {reply(meter, telegram)};
    }
    return {};
}

QList<SimReply> AnalyzerBus::longFrame(const QByteArray &frame)
{
    const quint8 address = quint8(frame[5]);
    const quint8 ci = quint8(frame[6]);
    // The addressed meters restart their telegram sequence; selection flags are left as they were.
    if (ci == 0x50 && frame.size() == 9) { // application reset
        const QList<int> meters = addressed(address);
        for (const int i : meters)
            resetReading(m_meters[i]);
        if (address == mbus::kBroadcastAddress)
            return {};
        return acknowledge(meters);
    }
    // The frame's identification, read least significant byte first, acts as a mask in which an F
    // nibble matches anything, so 0x1234FFFF matches 0x12340001. A 0xFF header byte matches
    // anything; any other needs the meter to have a header with the same byte. Every meter's
    // selected flag is rewritten, so meters that do not match lose an earlier selection and silent
    // meters are never selected.
    if (ci == 0x52 && address == mbus::kSelectedAddress && frame.size() == 17) { // selection
        quint32 mask = 0;
        for (int i = 0; i < 4; ++i)
            mask = mask << 8 | quint8(frame[10 - i]);
        const std::array<quint8, 4> header{quint8(frame[11]), quint8(frame[12]), quint8(frame[13]), quint8(frame[14])};
        QList<int> matching;
        for (int i = 0; i < m_meters.size(); ++i) {
            SimMeter &meter = m_meters[i];
            bool match = !meter.silent;
            for (int nibble = 0; nibble < 8 && match; ++nibble) {
                const quint32 wanted = (mask >> (4 * nibble)) & 0x0F;
                match = wanted == 0x0F || wanted == ((meter.identification >> (4 * nibble)) & 0x0F);
            }
            for (int b = 0; b < 4 && match; ++b)
                match = header[std::size_t(b)] == 0xFF ||
                        (meter.header && (*meter.header)[std::size_t(b)] == header[std::size_t(b)]);
            meter.selected = match;
            if (match) {
                resetReading(meter);
                matching.append(i);
            }
        }
        // No match answers kNoSlaveAnswer rather than silence; several matches get the collision
        // bytes through acknowledge.
        if (matching.isEmpty())
            return {SimReply{mbus::kNoSlaveAnswer.toByteArray()}};
        return acknowledge(matching);
    }
    return {};
}

} // namespace tessaro::gatesim
