/*
 * Holds the state behind the advanced functions view: a poll table of kRows rows and three columns
 * and an error table of two columns, plus the last command sent and the transparent state. reset
 * fills both tables' descriptions and marks every row's write status as enabled; noteSent records
 * each request so apply takes a reply only if it matches that command. apply reads a reply as poll
 * status, error counters or transparent state, in that order, and fills the read column it belongs
 * to. writeStatusRequest builds its request from the write column, and copyStatus copies the read
 * column into it.
 */
#include "devcomm/advanced_functions.h"

namespace tessaro {

using namespace device_services;

AdvancedFunctions::AdvancedFunctions() : m_polls(kRows, 3), m_errors(kRows, 2)
{
}

void AdvancedFunctions::reset(const QStringList &descriptions)
{
    m_lastCommand = kNoCommand;
    m_rowsApplied = 0;
    m_transparent.reset();
    m_polls.clear();
    m_errors.clear();
    const QString enable = enableText();
    for (int row = 0; row < kRows; ++row) {
        m_polls.setCell(row, WriteStatus, enable);
        // Rows past the given descriptions keep empty description cells; extra descriptions are
        // ignored.
        if (row < descriptions.size()) {
            m_polls.setCell(row, PollDescription, descriptions.at(row));
            m_errors.setCell(row, ErrorDescription, descriptions.at(row));
        }
    }
}

void AdvancedFunctions::noteSent(const QByteArray &request)
{
    m_lastCommand = lastCommandAfter(m_lastCommand, request);
}

QByteArray AdvancedFunctions::writeStatusRequest() const
{
    // Only the exact disable text marks a row disabled; an empty or other text counts as enabled.
    QList<bool> disabled(kRows, false);
    const QString disable = disableText();
    for (int row = 0; row < kRows; ++row)
        disabled[row] = m_polls.cell(row, WriteStatus) == disable;
    return writePollStatusRequest(disabled);
}

void AdvancedFunctions::copyStatus()
{
    const QString enable = enableText();
    const QString disable = disableText();
    for (int row = 0; row < kRows; ++row) {
        const QString &status = m_polls.cell(row, ReadStatus);
        // An empty read status, from a row never read, leaves the row's write status as it was.
        if (status == enable || status == disable)
            m_polls.setCell(row, WriteStatus, status);
    }
}

void AdvancedFunctions::clearReadStatus()
{
    for (int row = 0; row < kRows; ++row)
        m_polls.setCell(row, ReadStatus, QString());
}

void AdvancedFunctions::clearReadErrors()
{
    for (int row = 0; row < kRows; ++row)
        m_errors.setCell(row, ReadErrors, QString());
}

AdvancedFunctions::Applied AdvancedFunctions::apply(const QByteArray &reply)
{
    if (!replyMatches(m_lastCommand, reply))
        return Applied::Nothing;
    if (const auto disabled = parsePollStatus(reply)) {
        const QString enable = enableText();
        const QString disable = disableText();
        // Records how many rows the reply covered; rows past that count keep their earlier read
        // status.
        m_rowsApplied = int(disabled->size());
        for (int row = 0; row < m_rowsApplied; ++row)
            m_polls.setCell(row, ReadStatus, disabled->at(row) ? disable : enable);
        return Applied::PollStatus;
    }
    if (const auto counters = parseErrorCounters(reply)) {
        // Each counter is written as its decimal text into the read errors column.
        m_rowsApplied = int(counters->size());
        for (int row = 0; row < m_rowsApplied; ++row)
            m_errors.setCell(row, ReadErrors, QString::number(counters->at(row)));
        return Applied::ErrorCounters;
    }
    if (const auto transparent = parseTransparentState(reply)) {
        m_transparent = *transparent;
        return Applied::TransparentState;
    }
    return Applied::Nothing;
}

} // namespace tessaro
