/*
 * Tests the update check: how a reply text yields a version number, when that number counts as
 * newer than the installed one, which URL is asked for each model, when the timer runs, and how
 * UpdateService turns replies from a local test server into an UpdateCheckResult. The pure rules
 * are checked from tables. The service tests go through a real HTTP exchange with a per-test
 * HttpTestServer whose canned response is set before each check. Each check builds a fresh
 * UpdateService and waits for it synchronously, so the server's request log grows across the calls
 * of one test.
 */
#include "devcomm/update_check.h"
#include "project/workspace.h"
#include "support/http_test_server.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using namespace update_check;
using Outcome = UpdateCheckResult::Outcome;

// The number comes from the trimmed text after the first blank, or from the whole text if there is
// no blank. Only its first five characters matter: places 1, 3, 4 and 5 must be digits and join
// into one number, so "1.108 beta" gives 1108. Fewer than five characters, as in "1.10" or "VER.",
// give no number.
TEST(UpdateCheckRule, VersionNumbers)
{
    struct Case
    {
        const char16_t *text;
        std::optional<int> number;
    };
    // "0.000" parses to a real 0 here; the meaning "no version known" is applied only later, by
    // isNewer.
    const Case cases[] = {
        {u"1.107", 1107},
        {u"VER. 1.108", 1108},
        {u"VER.   1.108  ", 1108}, // the text after the first blank, trimmed
        {u"VER. 1.108 beta", 1108},
        {u"VER. 2.1", std::nullopt}, // too short
        {u"VER. 1.10", std::nullopt},
        {u"VER. 1x107", 1107}, // the second character is not looked at
        {u"VER. a.107", std::nullopt},
        {u"VER. 1.1O7", std::nullopt},
        {u"VER.", std::nullopt},
        {u"", std::nullopt},
        {u"VER. 0.000", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(versionNumber(c.text), c.number);
    }
}

// Both texts must parse and the reply's number must be strictly greater: 1107 against 1108 is
// newer, while 1107 against 1107 or 1106 is not. A reply that gives no number is never newer,
// whatever the installed text.
TEST(UpdateCheckRule, NewerOnlyWhenBothNumbersCompare)
{
    struct Case
    {
        const char *installed;
        const char16_t *reply;
        bool newer;
    };
    const Case cases[] = {
        {"1.107", u"VER. 1.108", true},
        {"1.107", u"ver. 1.107", false},
        {"1.107", u"  ver. 1.200\r\n", true}, // upper-cased and trimmed first
        {"1.107", u"VER. 1.106", false},
        {"1.107", u"VER. 0.000", false},
        {"0.000", u"VER. 0.000", false}, // "no version known", even where 0 would compare
        {"0.000", u"ver. 0.000 ", false},
        {"1.107", u"VER. 2.1", false},
        {"1.107", u"", false},
        {"1.107", u"   ", false},
        {"1.1", u"VER. 9.999", false}, // the installed text gives no number
        {"1.107", u"2.000", true},     // no blank: the whole text
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.installed << " / " << QString::fromUtf16(c.reply).toStdString());
        EXPECT_EQ(isNewer(QString::fromLatin1(c.installed), c.reply), c.newer);
    }
    // availableVersionText gives just the trimmed number part, without the prefix; an empty reply
    // gives an empty string.
    EXPECT_EQ(availableVersionText(u" ver. 1.108 \n"), QStringLiteral("1.108"));
    EXPECT_EQ(availableVersionText(u""), QString());
}

// requestUrl appends a fixed path and the nomesw query, built from the model's configuratorCode,
// to whatever base it is given. The download page carries the model's deviceCode as its fragment.
TEST(UpdateCheckRule, RequestAndDownloadPerModel)
{
    EXPECT_EQ(requestUrl(QStringLiteral("https://updates.example"), 1).toString(),
              QStringLiteral("https://updates.example/home/download/GetversionSW.asp?nomesw=CF-K01"));
    // Model 31's values are taken from the catalogue rather than written out, so this case follows
    // the catalogue entry.
    const ModelRecord &model31 = catalogue::record(31);
    EXPECT_EQ(requestUrl(QStringLiteral("http://h"), 31).toString(),
              QStringLiteral("http://h/home/download/GetversionSW.asp?nomesw=") + model31.configuratorCode);
    EXPECT_EQ(model31.swVersion, QStringLiteral("1.002"));
    EXPECT_EQ(catalogue::downloadPage(31).fragment(), model31.deviceCode);

    Settings settings;
    settings.enableInternet = true;
    settings.enableUpdate = true;
    EXPECT_TRUE(timerEnabled(1, settings));
    EXPECT_FALSE(timerEnabled(1018, settings)); // the OEM edition never checks
    settings.enableInternet = false;
    // Switching enableInternet off is enough to stop the timer, even with enableUpdate still on.
    EXPECT_FALSE(timerEnabled(1, settings));
}

// The server lives for the whole test, so requests() counts every check made so far, not just the
// last one.
class UpdateServiceTest : public ::testing::Test
{
protected:
    // A new service per call picks up the response set just before it. Type 1 is the default
    // model, and checkAndWait blocks until the result is known.
    UpdateCheckResult check(const test::HttpTestServer::Response &response, ModelType type = 1)
    {
        server.setResponse(response);
        UpdateService service(type, server.baseUrl());
        // The "too slow" case needs a delay above this 1500 ms, and its expected reason quotes the
        // same number.
        service.setTimeout(1500);
        return service.checkAndWait();
    }

    test::HttpTestServer server;
};

TEST_F(UpdateServiceTest, AnswersOfTheService)
{
    // An empty base URL means the server did not start; stopping here avoids a cascade of
    // misleading failures.
    ASSERT_FALSE(server.baseUrl().isEmpty());
    const UpdateCheckResult newer = check({200, "VER. 1.999"});
    EXPECT_EQ(newer.outcome, Outcome::Update);
    EXPECT_EQ(newer.installed, catalogue::record(1).swVersion);
    EXPECT_EQ(newer.available, QStringLiteral("1.999"));
    EXPECT_EQ(newer.download, catalogue::downloadPage(1));
    // Exactly one request so far; the request line shows a plain GET carrying the model's query,
    // using HTTP/1.1.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requestLine(0), QByteArray("GET /home/download/GetversionSW.asp?nomesw=CF-K01 HTTP/1.1"));

    // A "0.000" reply is an answer saying there is nothing newer, not a failure.
    EXPECT_EQ(check({200, "VER. 0.000"}).outcome, Outcome::NoUpdate);
    // An empty body is also NoUpdate, and it leaves no available version text.
    const UpdateCheckResult empty = check({200, ""});
    EXPECT_EQ(empty.outcome, Outcome::NoUpdate);
    EXPECT_TRUE(empty.available.isEmpty());
    // Exactly the most that is read, without a length header too.
    EXPECT_EQ(check({200, "VER. 9.999" + QByteArray(4096 - 10, ' '), 0, false}).outcome, Outcome::Update);
}

// An error status fails even when the body holds a newer version. A body one byte over 4096 fails
// whether or not the reply announces its length, and a 4000 ms delay passes the 1500 ms limit.
TEST_F(UpdateServiceTest, FailedRequests)
{
    struct Case
    {
        const char *name;
        test::HttpTestServer::Response response;
        const char *reason;
    };
    const Case cases[] = {
        {"error status", {404, "VER. 9.999"}, "HTTP status 404"},
        {"server error", {500, ""}, "HTTP status 500"},
        {"over-long, announced", {200, QByteArray(4097, 'x')}, "reply longer than 4096 bytes"},
        {"over-long, unannounced", {200, QByteArray(20000, 'x'), 0, false}, "reply longer than 4096 bytes"},
        {"too slow", {200, "VER. 9.999", 4000}, "no answer within 1500 ms"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateCheckResult result = check(c.response);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.reason, QString::fromLatin1(c.reason));
    }

    // Nobody listening.
    UpdateService refused(1, QStringLiteral("http://127.0.0.1:1"));
    // Only non-emptiness is checked, since the wording of a refused connection comes from the
    // network layer.
    const UpdateCheckResult unreachable = refused.checkAndWait();
    EXPECT_EQ(unreachable.outcome, Outcome::Failed);
    EXPECT_FALSE(unreachable.reason.isEmpty());

    // The OEM edition never asks.
    const qsizetype asked = server.requests().size();
    // Type 1018 gives Failed without any request reaching the server, so the count taken just
    // before is unchanged.
    const UpdateCheckResult oem = check({200, "VER. 9.999"}, 1018);
    EXPECT_EQ(oem.outcome, Outcome::Failed);
    EXPECT_EQ(server.requests().size(), asked);
}

} // namespace
} // namespace tessaro
