/*
 * Asks a web service for the newest software version of a model and compares it with the installed
 * one. The free functions in update_check parse the version text, build the request URL and decide
 * whether a check is offered at all. UpdateService::check sends the request and guards it with a
 * deadline timer and a size limit. It then hands a single UpdateCheckResult to its callback, and
 * it never calls the callback before check itself has returned. checkAndWait wraps check in a
 * local event loop for callers that need a synchronous answer.
 */
#include "devcomm/update_check.h"

#include "project/workspace.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace tessaro {

namespace update_check {

namespace {

QStringView afterFirstBlank(QStringView text)
{
    const qsizetype blank = text.indexOf(u' ');
    // Without a blank, the whole text is taken.
    return (blank < 0 ? text : text.mid(blank + 1)).trimmed();
}

} // namespace

std::optional<int> versionNumber(QStringView text)
{
    const QStringView version = afterFirstBlank(text);
    // Reads four digits at positions 0, 2, 3 and 4, skipping position 1. For example, "Ver. 1.234"
    // becomes "1.234", which gives 1234. Any non-digit at one of those positions gives no number.
    if (version.size() < 5)
        return std::nullopt;
    int number = 0;
    for (const qsizetype index : {0, 2, 3, 4}) {
        const QChar digit = version.at(index);
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        number = number * 10 + (digit.unicode() - u'0');
    }
    return number;
}

QString availableVersionText(QStringView reply)
{
    // The reply is upper-cased and trimmed, matching what isNewer compares.
    const QString normalised = reply.toString().toUpper().trimmed();
    return afterFirstBlank(normalised).toString();
}

bool isNewer(const QString &installedVersion, QStringView reply)
{
    const QString normalised = reply.toString().toUpper().trimmed();
    // An empty reply, or one of exactly "VER. 0.000", never counts as newer.
    if (normalised.isEmpty() || normalised == u"VER. 0.000")
        return false;
    const auto installed = versionNumber(installedVersion);
    const auto available = versionNumber(normalised);
    // If either version cannot be parsed, the result is no update.
    return installed && available && *installed < *available;
}

QUrl requestUrl(const QString &serviceHost, ModelType type)
{
    // The configurator code is percent-encoded, so that characters in it cannot break the query.
    const QByteArray code = QUrl::toPercentEncoding(catalogue::record(type).configuratorCode);
    return QUrl(serviceHost + QStringLiteral("/home/download/GetversionSW.asp?nomesw=") + QString::fromLatin1(code),
                QUrl::StrictMode);
}

bool isOffered(ModelType type)
{
    return !catalogue::isOemEdition(type);
}

bool timerEnabled(ModelType type, const Settings &settings)
{
    return isOffered(type) && settings.enableInternet && settings.enableUpdate;
}

} // namespace update_check

UpdateService::UpdateService(ModelType type, QString serviceHost, QObject *parent)
    : QObject(parent), m_type(type), m_serviceHost(std::move(serviceHost)), m_network(new QNetworkAccessManager(this))
{
}

UpdateService::~UpdateService() = default;

QUrl UpdateService::requestUrl() const
{
    return update_check::requestUrl(m_serviceHost, m_type);
}

UpdateCheckResult UpdateService::failure(const QString &reason) const
{
    UpdateCheckResult result;
    result.outcome = UpdateCheckResult::Outcome::Failed;
    // A failure still carries the installed version and the download page. The available version
    // stays empty.
    result.installed = catalogue::record(m_type).swVersion;
    result.reason = reason;
    result.download = catalogue::downloadPage(m_type);
    return result;
}

UpdateCheckResult UpdateService::resultFromReply(const QByteArray &reply) const
{
    const QString text = QString::fromUtf8(reply);
    UpdateCheckResult result;
    result.installed = catalogue::record(m_type).swVersion;
    result.available = update_check::availableVersionText(text);
    // Anything that parses as no newer version, including unreadable text, becomes NoUpdate rather
    // than Failed.
    result.outcome = update_check::isNewer(result.installed, text) ? UpdateCheckResult::Outcome::Update
                                                                   : UpdateCheckResult::Outcome::NoUpdate;
    result.download = catalogue::downloadPage(m_type);
    return result;
}

void UpdateService::check(std::function<void(const UpdateCheckResult &)> done)
{
    if (!update_check::isOffered(m_type)) {
        // Always answered later, like a request, so callers see one behaviour.
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done)] {
                // The failure is posted to the event loop rather than called directly, so done
                // always runs after check has returned.
                done(failure(QStringLiteral("model type %1 has no update check").arg(m_type)));
            },
            Qt::QueuedConnection);
        return;
    }

    QNetworkRequest request(requestUrl());
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_network->get(request);

    // Set when this side ends the request; the reply's own error is then not the reason.
    auto abortReason = std::make_shared<QString>();
    const auto abortWith = [reply, abortReason](const QString &reason) {
        if (abortReason->isEmpty()) {
            *abortReason = reason;
            reply->abort();
        }
    };
    // The timer is a child of the reply, so it is deleted with the reply. Connections whose
    // context is the reply end with it as well.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply,
            [abortWith, ms = m_timeoutMs] { abortWith(QStringLiteral("no answer within %1 ms").arg(ms)); });
    deadline->start(m_timeoutMs);
    const QString tooLong = QStringLiteral("reply longer than %1 bytes").arg(kMaxReplyBytes);
    // A Content-Length header over the limit ends the request before the body arrives.
    // downloadProgress catches bodies that arrive without such a header.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, abortWith, tooLong] {
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > kMaxReplyBytes)
            abortWith(tooLong);
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [abortWith, tooLong](qint64 received, qint64) {
        if (received > kMaxReplyBytes)
            abortWith(tooLong);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, abortReason, done = std::move(done)] {
        // The reply is deleted later, after this slot has finished with it.
        reply->deleteLater();
        if (!abortReason->isEmpty()) {
            done(failure(*abortReason));
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A non-2xx status is reported before the reply's error string. A missing status (no HTTP
        // answer) falls through to the error check.
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
            done(failure(QStringLiteral("HTTP status %1").arg(status.toInt())));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            done(failure(reply->errorString()));
            return;
        }
        // Reading one byte past the limit shows whether the body exceeds it.
        const QByteArray body = reply->read(kMaxReplyBytes + 1);
        if (body.size() > kMaxReplyBytes) {
            done(failure(QStringLiteral("reply longer than %1 bytes").arg(kMaxReplyBytes)));
            return;
        }
        done(resultFromReply(body));
    });
}

UpdateCheckResult UpdateService::checkAndWait()
{
    UpdateCheckResult result;
    bool finished = false;
    QEventLoop loop;
    check([&](const UpdateCheckResult &outcome) {
        result = outcome;
        finished = true;
        loop.quit();
    });
    // done is never called inside check, so the loop normally runs. The flag guards the case where
    // the answer came first. An abort emits finished, so the deadline ends the loop even without
    // an answer.
    if (!finished)
        loop.exec();
    return result;
}

} // namespace tessaro
