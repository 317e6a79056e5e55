#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;

namespace tessaro::test {

// A small HTTP server on 127.0.0.1 for the update check: records the head of every request
// and answers with the canned response (after a delay, with any status, any body).
class HttpTestServer : public QObject
{
    Q_OBJECT

public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        int delayMs = 0;
        bool sendLength = true; // Content-Length header
    };

    HttpTestServer();
    ~HttpTestServer() override;

    // "http://127.0.0.1:<port>" (empty when listening failed).
    QString baseUrl() const;
    void setResponse(const Response &response) { m_response = response; }
    // The request heads received so far, request line first.
    const QList<QByteArray> &requests() const { return m_requests; }
    // The request line of the n-th request ("GET /path HTTP/1.1").
    QByteArray requestLine(int index) const;

private:
    void serve();

    QTcpServer *m_server;
    Response m_response;
    QList<QByteArray> m_requests;
};

} // namespace tessaro::test
