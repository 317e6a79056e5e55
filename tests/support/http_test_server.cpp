/*
 * A loopback HTTP server for tests that answers each connection once. It gathers a connection's
 * bytes until the blank line that ends an HTTP head, records that head, and sends the response
 * configured at that moment after its delay, then disconnects. Request bodies are not read. Each
 * connection is deleted when it disconnects.
 */
#include "support/http_test_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tessaro::test {

HttpTestServer::HttpTestServer() : m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpTestServer::serve);
    // Port 0 lets the system pick one; if listening fails, baseUrl returns an empty string.
    m_server->listen(QHostAddress::LocalHost, 0);
}

HttpTestServer::~HttpTestServer() = default;

QString HttpTestServer::baseUrl() const
{
    if (!m_server->isListening())
        return {};
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

QByteArray HttpTestServer::requestLine(int index) const
{
    if (index < 0 || index >= m_requests.size())
        return {};
    const QByteArray &head = m_requests.at(index);
    return head.left(head.indexOf("\r\n"));
}

void HttpTestServer::serve()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Each connection has its own buffer, held by the lambda through a shared pointer so it
        // lives as long as that connection's handler.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Nothing is recorded until the head is complete, so a head that arrives in several
            // reads is still stored as one entry.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            m_requests.append(buffer->left(end));
            buffer->clear();
            // The response is copied here, so a setResponse call while this answer waits out its
            // delay does not change it.
            const Response response = m_response;
            // With the socket as the timer's context, an answer whose socket is deleted during the
            // delay is never sent.
            QTimer::singleShot(response.delayMs, socket, [socket, response] {
                QByteArray head = "HTTP/1.0 " + QByteArray::number(response.status) + " Canned\r\n";
                head += "Content-Type: text/html\r\n";
                // Without Content-Length the client can find the end of the body only when the
                // connection closes.
                if (response.sendLength)
                    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
                head += "Connection: close\r\n\r\n";
                socket->write(head + response.body);
                socket->disconnectFromHost();
            });
        });
    }
}

} // namespace tessaro::test
