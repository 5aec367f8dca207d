// The host's HTTP client against a loopback server: answers of every status, and the exchanges
// that must end as network errors.

#include "host_network.h"
#include "endless_http_server.h"
#include "fake_http_server.h"
#include "resident_memory.h"
#include "wait_until.h"

#include <QScopeGuard>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <QNetworkRequest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

std::optional<HttpAnswer> exchange(HostNetwork& network, const QUrl& url,
                                   const QByteArray& verb = "GET", const QByteArray& body = {},
                                   qint64 maxBytes = 1024) {
    std::optional<HttpAnswer> answer;
    QObject context;
    network.send(QNetworkRequest(url), verb, body, maxBytes, &context,
                 [&answer](const HttpAnswer& a) { answer = a; });
    waitUntil([&] { return answer.has_value(); });
    return answer;
}

TEST(HostNetworkTest, AnswersOfEveryStatusArriveWithTheirBody) {
    FakeHttpServer server;
    HostNetwork network;
    const struct {
        int status;
        QByteArray body;
        bool success;
    } cases[] = {
        {200, "audio", true}, {204, "", true},         {400, R"({"error":"invalid_grant"})", false},
        {401, "no", false},   {404, "missing", false}, {500, "boom", false},
    };
    for (const auto& c : cases) {
        server.setHandler([&c](const FakeHttpServer::Request&) {
            return FakeHttpServer::Response{c.status, {}, c.body};
        });
        const std::optional<HttpAnswer> answer =
            exchange(network, server.url().resolved(QUrl(u"/v1/tts"_s)), "POST", "{}");
        ASSERT_TRUE(answer) << c.status;
        EXPECT_EQ(answer->networkError, u""_s) << c.status;
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->body, c.body);
        EXPECT_EQ(answer->isSuccess(), c.success);
    }
    EXPECT_EQ(server.requests().last().method, "POST");
    EXPECT_EQ(server.requests().last().body, "{}");
}

TEST(HostNetworkTest, ARedirectIsAnAnswerAndNotFollowed) {
    FakeHttpServer elsewhere;
    FakeHttpServer server;
    server.setHandler([&elsewhere](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{
            302, {{"Location", elsewhere.url().resolved(QUrl(u"/steal"_s)).toEncoded()}}, {}};
    });
    HostNetwork network;
    const std::optional<HttpAnswer> answer = exchange(network, server.url());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 302);
    EXPECT_FALSE(answer->isSuccess());
    QTest::qWait(100);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST(HostNetworkTest, FailedExchangesEndAsNetworkErrors) {
    FakeHttpServer server;
    HostNetwork network(300ms);

    server.setHandler([](const FakeHttpServer::Request&) {
        FakeHttpServer::Response stalled;
        stalled.stall = true;
        return stalled;
    });
    std::optional<HttpAnswer> answer = exchange(network, server.url());
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->networkError.startsWith(u"network: "_s))
        << answer->networkError.toStdString();

    server.setHandler([](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{200, {}, QByteArray(4096, 'x')};
    });
    answer = exchange(network, server.url(), "GET", {}, 1024);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->networkError, u"network: la respuesta es demasiado grande"_s);
    EXPECT_TRUE(answer->body.isEmpty());

    answer = exchange(network, QUrl(u"http://127.0.0.1:1/"_s));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->networkError.startsWith(u"network: "_s));
    EXPECT_FALSE(answer->isSuccess());
}

TEST(HostNetworkTest, NothingIsDeliveredOnceTheAskerIsGone) {
    FakeHttpServer server;
    HostNetwork network;
    bool delivered = false;
    {
        QObject context;
        network.send(QNetworkRequest(server.url()), "GET", {}, 1024, &context,
                     [&delivered](const HttpAnswer&) { delivered = true; });
    }
    QTest::qWait(200);
    EXPECT_FALSE(delivered);
}

// A stranger's answer that never ends, sent from another thread as fast as the loopback takes it:
// refused as too large the moment it passes its limit, whatever its framing, having cost no more
// memory than the limit and a little.
TEST(HostNetworkTest, AnEndlessAnswerIsCutOffAtItsLimitWithoutPilingUp) {
    const qint64 limit = 8 * 1024 * 1024;
    for (const auto framing :
         {EndlessHttpServer::Framing::Chunked, EndlessHttpServer::Framing::ConnectionClose}) {
        SCOPED_TRACE(framing == EndlessHttpServer::Framing::Chunked ? "chunked" : "close");
        EndlessHttpServer endless(framing);
        // Should the answer not be cut off, it ends where the server stops sending.
        HostNetwork network(5s);
        const bool measured = restartResidentPeak();
        const qint64 level = peakResidentBytes();
        const std::optional<HttpAnswer> answer =
            exchange(network, endless.url(), "GET", {}, limit);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->networkError, u"network: la respuesta es demasiado grande"_s);
        if (measured) {
            EXPECT_LT(peakResidentBytes() - level, 16 * 1024 * 1024);
        }
    }
}

// A certificate for 127.0.0.1, valid from 2000 to 2200, with its key: made for this test alone.
constexpr char kLoopbackCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBTzCB9qADAgECAhQEqBE9nidV7vlhkYnHy6yYhaqp5jAKBggqhkjOPQQDAjAU
MRIwEAYDVQQDDAkxMjcuMC4wLjEwIBcNMDAwMTAxMDAwMDAwWhgPMjIwMDAxMDEw
MDAwMDBaMBQxEjAQBgNVBAMMCTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49
AwEHA0IABIUNE8aE1Y4peM8h1s9qhM79fmp1iSsUIQPwzTeSASfIBvDt9vVViyDj
oL+wn+3Umc/9VjuK9pgEXa+u1Z01S4+jJDAiMA8GA1UdEQQIMAaHBH8AAAEwDwYD
VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiEAwHtGWOo8LMaEbIUuyB94
8keY7uRv+AFW7Ubw+hXXbagCIDu13RnuV1dGC/z7mp4CUCY/MuMJXHKvZ35DJyrz
3cZA
-----END CERTIFICATE-----
)";
constexpr char kLoopbackKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgLKV4iIkL+FDvGQk3
LPX2BFfZg90kV+skb2L4+Zpv8FehRANCAASFDRPGhNWOKXjPIdbPaoTO/X5qdYkr
FCED8M03kgEnyAbw7fb1VYsg46C/sJ/t1JnP/VY7ivaYBF2vrtWdNUuP
-----END PRIVATE KEY-----
)";

// Qt's HTTP/2 lets the server send on as soon as data arrived, read or not, so its thread would
// hold whatever a fast server sends before the limit is seen; HTTP/1.1 waits for what was read.
TEST(HostNetworkTest, HttpsIsSpokenAsHttp11EvenWhereTheServerOffersHttp2) {
    const QSslCertificate certificate{QByteArray(kLoopbackCertificate)};
    const QSslConfiguration usual = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = usual;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    const auto restore = qScopeGuard([&usual] { QSslConfiguration::setDefaultConfiguration(usual); });

    QSslServer server;
    QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
    serving.setLocalCertificate(certificate);
    serving.setPrivateKey(QSslKey{QByteArray(kLoopbackKey), QSsl::Ec});
    serving.setAllowedNextProtocols({QSslConfiguration::ALPNProtocolHTTP2, "http/1.1"});
    server.setSslConfiguration(serving);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    std::optional<QByteArray> negotiated;
    // Once the handshake is done.
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&] {
        auto* socket = qobject_cast<QSslSocket*>(server.nextPendingConnection());
        if (!socket)
            return;
        negotiated = socket->sslConfiguration().nextNegotiatedProtocol();
        QObject::connect(socket, &QSslSocket::readyRead, socket, [socket] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
            socket->disconnectFromHost();
        });
    });

    HostNetwork network(5s);
    const std::optional<HttpAnswer> answer =
        exchange(network, QUrl(u"https://127.0.0.1:%1/"_s.arg(server.serverPort())));
    ASSERT_TRUE(negotiated);
    EXPECT_NE(*negotiated, QSslConfiguration::ALPNProtocolHTTP2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->networkError, u""_s);
    EXPECT_EQ(answer->body, "ok");
}

// One byte now and then keeps the stall time-out from ever firing: the deadline ends it.
TEST(HostNetworkTest, AnAnswerThatTricklesEndsAtItsDeadline) {
    QTcpServer trickle;
    ASSERT_TRUE(trickle.listen(QHostAddress::LocalHost));
    QTimer drip;
    QObject::connect(&trickle, &QTcpServer::newConnection, &trickle, [&] {
        QTcpSocket* socket = trickle.nextPendingConnection();
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
        QObject::connect(&drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        drip.start(100);
    });
    HostNetwork network(500ms);
    std::optional<HttpAnswer> answer;
    QObject context;
    network.send(
        QNetworkRequest(QUrl(u"http://127.0.0.1:%1/"_s.arg(trickle.serverPort()))), "GET", {}, 1024,
        &context, [&answer](const HttpAnswer& a) { answer = a; }, 1500ms);
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 10'000));
    EXPECT_EQ(answer->networkError, u"network: el servicio no terminó de responder en 1.5 s"_s);
}

}  // namespace
