#pragma once

#include "project/model_catalogue.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace tessaro {

struct Settings;

namespace update_check {

// A version text as a number: the text after its first blank (the whole text without one),
// trimmed; its first, third, fourth and fifth characters must be digits and are joined
// ("1.107" gives 1107). Anything else gives no number.
std::optional<int> versionNumber(QStringView text);
// The part of a service reply the comparison takes: upper-cased and trimmed, then the text
// after the first blank, trimmed.
QString availableVersionText(QStringView reply);
// The rule: an empty reply or "VER. 0.000" is no update; otherwise an update exactly when
// both texts give a number and the installed one is smaller.
bool isNewer(const QString &installedVersion, QStringView reply);

// The service request of a model: host + "/home/download/GetversionSW.asp?nomesw=" + the
// configurator code, percent-encoded.
QUrl requestUrl(const QString &serviceHost, ModelType type);

// Whether a model runs the check at all (the OEM edition never does).
bool isOffered(ModelType type);
// Whether the main window's timer runs: a model that offers the check, with both internet
// settings on.
bool timerEnabled(ModelType type, const Settings &settings);

} // namespace update_check

struct UpdateCheckResult
{
    enum class Outcome { Update, NoUpdate, Failed };
    Outcome outcome = Outcome::Failed;
    QString installed; // the model's software version
    QString available; // what the rule took from the reply ("" for an empty reply)
    QString reason;    // Failed: why the request failed
    QUrl download;     // the model's download page

    bool isUpdate() const { return outcome == Outcome::Update; }
};

// The check for a newer configurator: one HTTP GET with a time-out, at most maxReplyBytes of
// reply read (a longer reply is a failed request). Runs on the event loop of its thread;
// nothing blocks unless checkAndWait is used.
class UpdateService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr qint64 kMaxReplyBytes = 4096;

    UpdateService(ModelType type, QString serviceHost, QObject *parent = nullptr);
    ~UpdateService() override;

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }
    QUrl requestUrl() const;

    // Starts a check; done runs once, on this object's thread, when it ends.
    void check(std::function<void(const UpdateCheckResult &)> done);
    // Runs a check and waits for it, running events meanwhile (command line).
    UpdateCheckResult checkAndWait();

private:
    UpdateCheckResult resultFromReply(const QByteArray &reply) const;
    UpdateCheckResult failure(const QString &reason) const;

    ModelType m_type;
    QString m_serviceHost;
    int m_timeoutMs = kDefaultTimeoutMs;
    QNetworkAccessManager *m_network;
};

} // namespace tessaro
