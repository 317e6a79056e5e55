#pragma once

#include "devcomm/device_services.h"
#include "tables/table_grid.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace tessaro {

// What the advanced functions window shows, without widgets: the poll grid (Read Status,
// Write Status, Description), the error grid (Read Errors, Description), the transparent state
// and the last command that decides which reply is taken.
class AdvancedFunctions
{
public:
    static constexpr int kRows = device_services::kMaxPolls;
    enum PollColumn { ReadStatus = 0, WriteStatus = 1, PollDescription = 2 };
    enum ErrorColumn { ReadErrors = 0, ErrorDescription = 1 };

    // The two states a status cell holds (the same words in every language).
    static QString enableText() { return QStringLiteral("Enable"); }
    static QString disableText() { return QStringLiteral("Disable"); }

    AdvancedFunctions();

    tables::TableGrid &pollGrid() { return m_polls; }
    const tables::TableGrid &pollGrid() const { return m_polls; }
    tables::TableGrid &errorGrid() { return m_errors; }
    const tables::TableGrid &errorGrid() const { return m_errors; }

    // The state of a fresh showing: no last command, nothing read, every Write Status
    // "Enable", the descriptions (at most 1024) in both grids.
    void reset(const QStringList &descriptions);

    int lastCommand() const { return m_lastCommand; }
    // Records a request as sent (the last-command rule).
    void noteSent(const QByteArray &request);

    // The write-status request built from the Write Status column.
    QByteArray writeStatusRequest() const;
    // Copies every Read Status that is "Enable" or "Disable" into Write Status.
    void copyStatus();
    // Empties the column about to be read, so that a missing reply shows as missing.
    void clearReadStatus();
    void clearReadErrors();

    // What a reply changed.
    enum class Applied { Nothing, PollStatus, ErrorCounters, TransparentState };
    // Takes a reply when it belongs to the last command; rows beyond what the reply covers
    // keep their content.
    Applied apply(const QByteArray &reply);
    // Rows the last applied reply wrote (poll or error grid).
    int rowsApplied() const { return m_rowsApplied; }

    // The transparent state of the last 0xB4 reply; nullopt before one arrived.
    std::optional<bool> transparentState() const { return m_transparent; }
    void clearTransparentState() { m_transparent.reset(); }

private:
    tables::TableGrid m_polls;
    tables::TableGrid m_errors;
    int m_lastCommand = device_services::kNoCommand;
    int m_rowsApplied = 0;
    std::optional<bool> m_transparent;
};

} // namespace tessaro
