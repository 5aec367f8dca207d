// The Google connection end to end against a fake Google on the loopback address and a fake
// browser, with the real credential store (a throwaway keyring in the test desktop) under a
// test-only service; and the allow-list against the real API addresses.

#include "api_allow_list.h"
#include "clock.h"
#include "command_bridge.h"
#include "desktop_required.h"
#include "endless_http_server.h"
#include "fake_http_server.h"
#include "form_encoding.h"
#include "google_commands.h"
#include "google_endpoints.h"
#include "google_session.h"
#include "host_network.h"
#include "pkce.h"
#include "resident_memory.h"
#include "secret_entries.h"
#include "wait_until.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Holds '+', '&', '=' and a space, each with a meaning of its own in form encoding. A token
// request that forgot to escape one would carry another secret: the right form is
// s3cr%2Bt%26x%3Dy+z.
const QString kSecret = u"s3cr+t&x=y z"_s;

// The decoded fields after the '?'. Without a '?' indexOf gives -1, so mid starts at 0 and the
// whole target is read as a form.
QHash<QString, QString> queryOf(const QByteArray& target) {
    return formDecode(target.mid(target.indexOf('?') + 1));
}

// The names stay in the order sent and are not decoded, so a test can compare the exact sequence
// of fields, which the hash from queryOf loses.
QList<QByteArray> fieldNames(const QByteArray& form) {
    QList<QByteArray> names;
    for (const QByteArray& pair : form.split('&'))
        names.append(pair.left(pair.indexOf('=')));
    return names;
}

// The body goes out as given, without a check that it is JSON: some cases send cut-off JSON or
// plain text under this content type to see how the reader copes.
FakeHttpServer::Response json(int status, const QByteArray& body) {
    return {status, {{"Content-Type", "application/json"}}, body};
}

// A fake Google: the consent page sends the browser back to the loopback redirect (or wherever
// `consent` says), the token endpoint answers with `tokenAnswer`, the revocation endpoint 200,
// and the API with `api`.
struct FakeGoogle {
    FakeHttpServer server;
    // Gets the decoded query of the consent request and returns what is appended to the redirect
    // address. The default code c%2Fode+1 decodes to "c/ode 1" and has to show up in the token
    // request encoded again as c%2Fode+1, which proves both directions.
    std::function<QByteArray(const QHash<QString, QString>& query)> consent =
        [](const QHash<QString, QString>& q) {
            return ("?code=c%2Fode+1&state=" + QUrl::toPercentEncoding(q.value(u"state"_s)));
        };
    // Read anew at each request to /token, so a test can replace it between two calls.
    FakeHttpServer::Response tokenAnswer =
        json(200, R"({"access_token":"at-1","expires_in":3600,"refresh_token":"rt-1"})");
    std::function<FakeHttpServer::Response(const FakeHttpServer::Request&)> api =
        [](const FakeHttpServer::Request&) { return json(200, R"({"items":[]})"); };

    // The handler keeps a pointer to this object and reads the members when a request comes in.
    // The object must therefore stay where it was built: a copy would still answer from the
    // original's members.
    FakeGoogle() {
        server.setHandler([this](const FakeHttpServer::Request& request) {
            // The query is cut off first, so the three fixed paths are compared whole. Whatever
            // matches none of them, such as /calendar/v3/x, goes to `api`.
            const QByteArray path = request.target.split('?').first();
            if (path == "/auth") {
                const auto query = queryOf(request.target);
                // The redirect address comes from the request itself, as the port of the receiver
                // is known only at run time.
                return FakeHttpServer::Response{
                    302,
                    {{"Location", query.value(u"redirect_uri"_s).toUtf8() + consent(query)}},
                    {}};
            }
            if (path == "/token")
                return tokenAnswer;
            if (path == "/revoke")
                return json(200, "{}");
            return api(request);
        });
    }
    // Matches by prefix of the target, query included: "/calendar" finds "/calendar/v3/x?a=1". The
    // order of arrival is kept.
    QList<FakeHttpServer::Request> requestsTo(const QByteArray& path) const {
        QList<FakeHttpServer::Request> found;
        for (const auto& request : server.requests())
            if (request.target.startsWith(path))
                found.append(request);
        return found;
    }
    // The two API bases end in a slash, so tests append a relative path to them directly.
    GoogleEndpoints endpoints() const {
        const QString base = server.url().toString();
        return {QUrl(base + u"/auth"_s), QUrl(base + u"/token"_s), QUrl(base + u"/revoke"_s),
                base + u"/calendar/v3/"_s, base + u"/tasks/v1/"_s};
    }
};

// Runs the Google commands through a bridge with the network, the session and the store wired in,
// while the browser is replaced by browse(). The objects handed to the commands are declared
// before `bridge`, so they are destroyed after it.
class GoogleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            SKIP_WITHOUT_DESKTOP(
                "no session bus: run inside the test desktop (scripts/with-desktop)");
        // Each test starts with neither a client nor a refresh token. Removing an entry that does
        // not exist has to count as success, or the first run would stop here.
        for (const char* entry : {SecretEntries::kGoogleClient, SecretEntries::kGoogleRefreshToken})
            ASSERT_FALSE(secrets.remove(entry).isError());
        // Registered here and not in a constructor because endpoints() is virtual: during SetUp
        // the override of a derived fixture is already in force. For the same reason signInTimings
        // must have its final value before SetUp runs.
        registerGoogleCommands(bridge, {session,
                                        secrets,
                                        network,
                                        SystemClock::shared(),
                                        endpoints(),
                                        [this](const QUrl& url) { return browse(url); },
                                        signInTimings});
    }
    // gtest runs this also after a SetUp that skipped or failed, and the results of the removals
    // are not checked.
    void TearDown() override {
        for (const char* entry : {SecretEntries::kGoogleClient, SecretEntries::kGoogleRefreshToken})
            secrets.remove(entry);
    }

    // The default fake browser: follows the consent page's redirect as a browser does, asks for
    // the icon first like one, and shows whatever page comes back.
    QString browse(const QUrl& url) {
        // Noted before the hook is consulted, so the count of opened pages holds for the default
        // browser and for a replaced one alike.
        authorizationUrls.append(url);
        if (browser)
            return browser(url);
        QNetworkRequest request(url);
        // The consent page answers 302 to the loopback receiver, and this policy lets the reply
        // follow it from http to http. `page` then finishes with what the receiver sent.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        // The icon is asked from the receiver itself, at the address taken out of the consent URL.
        // The consent page is requested only once this has finished, so the receiver has to answer
        // a request that is not the redirect and still be there for the real one.
        QNetworkReply* icon = browserNetwork.get(QNetworkRequest(
            QUrl(queryOf(url.toEncoded()).value(u"redirect_uri"_s) + u"/favicon.ico"_s)));
        QObject::connect(icon, &QNetworkReply::finished, &browserNetwork, [this, icon, request] {
            iconStatus = icon->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            icon->deleteLater();
            QNetworkReply* page = browserNetwork.get(request);
            QObject::connect(page, &QNetworkReply::finished, &browserNetwork, [this, page] {
                pageShown = QString::fromUtf8(page->readAll());
                page->deleteLater();
            });
        });
        // Returns before either request is answered: the replies are handled later, while call()
        // waits for the command's result.
        return {};
    }

    // Makes a synchronous call of an asynchronous command: it waits until the callback has set
    // `result`. When no answer comes in time, the test gets a failure and the caller the error "no
    // answer", so there is a result to look at in both cases.
    CommandResult call(const QString& name, const QJsonObject& arguments = {}) {
        std::optional<CommandResult> result;
        bridge.invoke(name, arguments, [&result](const CommandResult& r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); })) << name.toStdString();
        return result.value_or(CommandResult::error(u"no answer"_s));
    }
    void storeClient() {
        // Both values are sent with blanks around them. Later checks expect "client-1" and the
        // secret without those, but with its inner space, so the command has to trim the ends and
        // nothing else.
        ASSERT_TRUE(call(u"google_set_client"_s,
                         {{u"id"_s, u" client-1 \n"_s}, {u"secret"_s, u"\t"_s + kSecret + u" "_s}})
                        .jsonValue()
                        .isNull());
    }
    // Where the commands find Google.
    virtual GoogleEndpoints endpoints() const { return google.endpoints(); }
    // Reads the store and not the session, so a test sees what would be left for the next start of
    // the program.
    std::optional<QString> refreshToken() const {
        return secrets.read(SecretEntries::kGoogleRefreshToken);
    }

    // Short, so that the cases that wait for nothing end soon.
    RedirectReceiver::Timings signInTimings{2s, 300ms};
    FakeGoogle google;
    HostNetwork network{500ms};
    GoogleSession session;
    // A service per process: CTest runs the cases side by side against one keyring.
    SecretEntries secrets{"chispin-google-test-" +
                          std::to_string(QCoreApplication::applicationPid())};
    CommandBridge bridge;
    QNetworkAccessManager browserNetwork;
    std::function<QString(const QUrl&)> browser;
    QList<QUrl> authorizationUrls;
    // Stays 0 until the icon request has finished, which tells "not answered yet" from the 404 the
    // receiver gives.
    int iconStatus = 0;
    QString pageShown;
};

// Follows one sign-in from the missing client to the first API call and checks each request as the
// fake server received it, byte for byte where the encoding matters.
TEST_F(GoogleTest, SignInExchangesTheCodeAndKeepsTheTokens) {
    // Without a client the command fails before it opens a page, which the empty list of addresses
    // on the next line confirms.
    EXPECT_EQ(call(u"google_connect"_s).errorText(), u"no_client"_s);
    EXPECT_TRUE(authorizationUrls.isEmpty());
    storeClient();
    EXPECT_EQ(call(u"google_status"_s).jsonValue().toObject(),
              QJsonObject({{u"has_client"_s, true}, {u"connected"_s, false}}));

    const CommandResult result = call(u"google_connect"_s);
    EXPECT_FALSE(result.isError()) << result.errorText().toStdString();
    ASSERT_EQ(authorizationUrls.size(), 1);

    // value(0) yields an empty request when the list is empty, so a missing visit shows up as a
    // failed comparison and not as a crash.
    const QByteArray target = google.requestsTo("/auth").value(0).target;
    EXPECT_EQ(
        fieldNames(target.mid(target.indexOf('?') + 1)),
        QList<QByteArray>({"client_id", "redirect_uri", "response_type", "scope", "code_challenge",
                           "code_challenge_method", "state", "access_type", "prompt"}));
    const auto query = queryOf(target);
    const QString redirect = query.value(u"redirect_uri"_s);
    // The pattern is anchored and allows nothing after the port, not even a slash. The fake
    // browser and the fake consent page both append to this address as it stands.
    EXPECT_TRUE(QRegularExpression(u"^http://127\\.0\\.0\\.1:\\d+$"_s).match(redirect).hasMatch());
    EXPECT_EQ(query.value(u"client_id"_s), u"client-1"_s);
    EXPECT_EQ(query.value(u"scope"_s),
              u"https://www.googleapis.com/auth/calendar.events.readonly "
              u"https://www.googleapis.com/auth/tasks.readonly"_s);
    // The decoded scope was compared above; this one looks at the raw bytes, where ':' and '/'
    // must be escaped and the space between the two scopes written as '+'.
    EXPECT_TRUE(
        target.contains("&scope=https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fcalendar.events."
                        "readonly+https%3A"));
    EXPECT_EQ(query.value(u"state"_s).size(), 22);
    // An S256 challenge is a SHA-256 digest of 32 bytes in base64url without padding: 256 bits at
    // 6 per character need 43 characters.
    EXPECT_EQ(query.value(u"code_challenge"_s).size(), 43);

    const QList<FakeHttpServer::Request> tokens = google.requestsTo("/token");
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(tokens[0].header("content-type"), "application/x-www-form-urlencoded");
    const auto form = formDecode(tokens[0].body);
    const QString verifier = form.value(u"code_verifier"_s);
    EXPECT_EQ(verifier.size(), 64);
    // Ties the two requests together: the challenge computed from the verifier sent to /token must
    // be the one shown earlier to the consent page. A verifier made anew for the exchange would
    // fail here.
    EXPECT_EQ(pkceChallenge(verifier.toLatin1()), query.value(u"code_challenge"_s).toLatin1());
    EXPECT_EQ(tokens[0].body,
              "code=c%2Fode+1&client_id=client-1&client_secret=s3cr%2Bt%26x%3Dy+z&redirect_uri=" +
                  QUrl::toPercentEncoding(redirect) +
                  "&grant_type=authorization_code&code_verifier=" + verifier.toLatin1());

    EXPECT_EQ(refreshToken(), u"rt-1"_s);
    // The answer grants 3600 s. At 3530 s the token still counts, at 3541 s it no longer does, so
    // the session holds an expiry roughly a minute earlier than the one granted. The 10 s below
    // the limit leave room for the time this test has taken since the sign-in.
    EXPECT_EQ(session.usableToken(SystemClock::shared().steadyMs() + 3'530'000), u"at-1"_s);
    EXPECT_EQ(session.usableToken(SystemClock::shared().steadyMs() + 3'541'000), std::nullopt);
    // The command can answer before the browser has read its page, so the text has to be waited
    // for.
    EXPECT_TRUE(waitUntil([&] { return !pageShown.isEmpty(); }));
    EXPECT_TRUE(pageShown.contains(u"¡Listo! Ya puedo leer tu agenda."_s));
    EXPECT_EQ(iconStatus, 404);
    EXPECT_EQ(call(u"google_status"_s).jsonValue().toObject().value(u"connected"_s), true);

    // The cached token serves the API without a refresh.
    const CommandResult events =
        call(u"google_get"_s, {{u"url"_s, google.endpoints().calendarBase + u"x?a=1"_s}});
    EXPECT_EQ(events.jsonValue().toString(), u"{\"items\":[]}"_s);
    // The request carries the token from the sign-in, and the count of token requests below stays
    // at 1: nothing was refreshed.
    EXPECT_EQ(google.requestsTo("/calendar").value(0).header("authorization"), "Bearer at-1");
    EXPECT_EQ(google.requestsTo("/token").size(), 1);
}

// A browser visit of our own making, possibly in pieces, to the redirect of `url`.
std::function<QString(const QUrl&)> visit(QList<QByteArray> pieces, QByteArray* page) {
    // Returns a replacement for `browser` that opens a raw connection, where the bytes and their
    // division are under the test's control. `pieces` is copied into it; `page` is a plain
    // pointer, so its target has to live until the last answer has been read. With no pieces it
    // connects and stays silent.
    return [pieces, page](const QUrl& url) {
        const QUrl redirect(queryOf(url.toEncoded()).value(u"redirect_uri"_s));
        // Decoded from the consent URL and encoded again, since it is pasted into a raw request
        // line.
        const QByteArray state =
            QUrl::toPercentEncoding(queryOf(url.toEncoded()).value(u"state"_s));
        auto* socket = new QTcpSocket;
        QObject::connect(socket, &QTcpSocket::readyRead, socket,
                         [socket, page] { *page += socket->readAll(); });
        QObject::connect(socket, &QTcpSocket::connected, socket, [socket, pieces, state] {
            // Each piece is copied because replace() changes it in place. A "STATE" divided
            // between two pieces would not be found.
            for (QByteArray piece : pieces) {
                socket->write(piece.replace("STATE", state));
                socket->flush();
                // The pause makes the pieces arrive as separate reads. It also runs the event
                // loop, which the receiver needs, as it lives in this same process.
                QTest::qWait(50);
            }
        });
        // The socket has no parent and frees itself once the connection is closed.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->connectToHost(u"127.0.0.1"_s, static_cast<quint16>(redirect.port()));
        return QString();
    };
}

// Four endings of a sign-in. A refusal wins even when a code comes with it. A request cut in the
// middle of "code" is put together again, and of two codes the last one, B, is exchanged. An
// unknown path gets a 404 and leaves the sign-in waiting until its timeout. So does a connection
// that says nothing, which is answered all the same.
TEST_F(GoogleTest, TheRedirectDecidesTheSignIn) {
    const struct {
        QList<QByteArray> pieces;
        const char* error;  // empty: connected
        const char* page;
    } cases[] = {
        {{"GET /?error=access_denied&code=c&state=STATE HTTP/1.1\r\n\r\n"},
         "google_denied: access_denied",
         "No se conectó. Puedes cerrar esta pestaña."},
        {{"GET /?state=STATE&code=A&co", "de=B HTTP/1.1\r\nHost: x\r\n\r\n"}, "", "¡Listo!"},
        {{"GET /nothing HTTP/1.1\r\n\r\n"}, "google_timeout", "404 Not Found"},
        {{}, "google_timeout", "404 Not Found"},
    };
    storeClient();
    for (const auto& c : cases) {
        // Drops what an earlier case stored, so the token check at the end of the round speaks for
        // this case alone.
        ASSERT_FALSE(secrets.remove(SecretEntries::kGoogleRefreshToken).isError());
        QByteArray page;
        browser = visit(c.pieces, &page);
        const CommandResult result = call(u"google_connect"_s);
        EXPECT_EQ(result.errorText(), QString::fromUtf8(c.error)) << c.pieces.value(0).data();
        // The silent connection gets its page after a timeout of its own, so the text may come
        // later than the command's result. Waiting here also keeps `page` alive while the socket
        // writes to it.
        EXPECT_TRUE(waitUntil([&] { return page.contains(c.page); }, 2000))
            << c.pieces.value(0).data() << page.data();
        EXPECT_EQ(refreshToken().has_value(), !*c.error);
    }
    const auto tokens = google.requestsTo("/token");
    // One exchange over all four cases: neither the refusal nor the two timeouts may reach the
    // token endpoint.
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(formDecode(tokens[0].body).value(u"code"_s), u"B"_s);
}

// A sign-in that waits long for the browser, and as long for each connection to speak: a
// connection the receiver is stuck on keeps the real redirect out until the sign-in gives up.
class PatientSignInTest : public GoogleTest {
protected:
    // Set in the constructor because SetUp hands the timings to the commands before the test body
    // starts.
    PatientSignInTest() { signInTimings = {std::chrono::milliseconds(kPatienceMs), 60s}; }

    // Starts "google_connect"; the browser is sent to `consent`, and nowhere further.
    void startConnect() {
        storeClient();
        // The hook keeps the address and visits nothing, so the sign-in stays open and the test
        // decides what connects to the receiver and when.
        browser = [this](const QUrl& url) {
            consent = url;
            return QString();
        };
        // Goes to the bridge directly: call() would block until the sign-in is over, and the test
        // has to act while it is pending.
        bridge.invoke(u"google_connect"_s, {}, [this](const CommandResult& r) { result = r; });
        ASSERT_TRUE(waitUntil([this] { return !consent.isEmpty(); }));
        port = static_cast<quint16>(
            QUrl(queryOf(consent.toEncoded()).value(u"redirect_uri"_s)).port());
    }
    // The browser coming back with `query` ("STATE" is this sign-in's state); the page it got.
    QByteArray redirect(const QByteArray& query) {
        // Needs startConnect() first, since the address and the state come from `consent`. The
        // closing body tag is the sign that the whole page has arrived, and only then may the
        // local buffer go.
        QByteArray page;
        visit({"GET /?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"}, &page)(consent);
        EXPECT_TRUE(waitUntil([&page] { return page.contains("</body>"); })) << query.data();
        return page;
    }

    QUrl consent;
    quint16 port = 0;
    std::optional<CommandResult> result;
};

TEST_F(PatientSignInTest, IdleConnectionsDoNotKeepTheBrowserOut) {
    for (const int idle : {12, 500}) {
        SCOPED_TRACE(idle);
        // Both rounds share one fixture, so the traces of the first are wiped. With the old
        // `consent` startConnect would return at once and use the old port, and with the old
        // `result` the wait below would end before this sign-in had answered.
        ASSERT_FALSE(secrets.remove(SecretEntries::kGoogleRefreshToken).isError());
        result.reset();
        consent.clear();
        startConnect();
        // Connections that never say a word, all open before the browser comes back.
        QObject silent;
        int connected = 0;
        for (int i = 0; i < idle; ++i) {
            auto* socket = new QTcpSocket(&silent);
            QObject::connect(socket, &QTcpSocket::connected, &silent, [&connected] { ++connected; });
            socket->connectToHost(u"127.0.0.1"_s, port);
        }
        // Waits for all of them to be connected, so that the browser's connection is the last in
        // line.
        ASSERT_TRUE(waitUntil([&] { return connected == idle; }));
        // Each silent connection may stay for 60 s, so a receiver that served one at a time would
        // not reach this request while the test waits.
        EXPECT_TRUE(redirect("code=real&state=STATE").contains("¡Listo!"));
        ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
        EXPECT_FALSE(result->isError()) << result->errorText().toStdString();
        EXPECT_EQ(refreshToken(), u"rt-1"_s);
    }
}

// Connections that send without end, side by side, cost the receiver little more than a request's
// worth each, and the browser still gets through.
TEST_F(PatientSignInTest, EndlessRequestsAreReadNoFurtherThanTheirLimit) {
    startConnect();
    // False when the peak could not be restarted; the comparison of memory is then left out and
    // the rest of the test still counts.
    const bool measured = restartResidentPeak();
    const qint64 level = peakResidentBytes();
    // Declared before `senders`, hence destroyed after the sockets, whose handlers refer to it.
    const QByteArray piece(64 * 1024, 'a');
    // 64 MiB for each of the 16 connections, 1 GiB in all: a receiver that kept what it read would
    // go far beyond the 16 MiB allowed below.
    const qint64 sendLimit = 64 * 1024 * 1024;
    QObject senders;
    int ended = 0;
    for (int i = 0; i < 16; ++i) {
        auto* socket = new QTcpSocket(&senders);
        auto sent = std::make_shared<qint64>(0);
        // Refills the socket while fewer than 256 KiB are queued, so one queue stays under 320 KiB
        // and the 16 together under 5 MiB. The senders share the process with the receiver, and
        // without this bound their own buffers would count in the measured peak.
        const auto more = [socket, sent, &piece, sendLimit] {
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < 4 * piece.size() && *sent < sendLimit) {
                socket->write(piece);
                *sent += piece.size();
            }
        };
        QObject::connect(socket, &QTcpSocket::connected, socket, [socket, more] {
            // Begins a request line that no line break ever ends, so the receiver has to stop at a
            // size and cannot wait for the end of the line.
            socket->write("GET /?");
            more();
        });
        // Each time some bytes have left, the queue is filled up again; without this the sending
        // would stop after the first 256 KiB.
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        // Until the receiver closed it, or it sent all it would.
        const auto end = [&ended, done = std::make_shared<bool>(false)] {
            // Copies of the lambda share `done`, so a socket that reports both an error and a
            // disconnection is counted once and `ended` cannot pass 16.
            if (!std::exchange(*done, true))
                ++ended;
        };
        QObject::connect(socket, &QTcpSocket::disconnected, &senders, end);
        QObject::connect(socket, &QTcpSocket::errorOccurred, &senders, end);
        // The other way to finish: a receiver that swallows all 64 MiB does not hang the test, and
        // is left to the memory check.
        QObject::connect(socket, &QTcpSocket::bytesWritten, &senders, [sent, sendLimit, end] {
            if (*sent >= sendLimit)
                end();
        });
        socket->connectToHost(u"127.0.0.1"_s, port);
    }
    ASSERT_TRUE(waitUntil([&ended] { return ended >= 16; }));
    if (measured) {
        EXPECT_LT(peakResidentBytes() - level, 16 * 1024 * 1024);
    }
    EXPECT_TRUE(redirect("code=real&state=STATE").contains("¡Listo!"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_FALSE(result->isError()) << result->errorText().toStdString();
}

// A redirect under another state (another program's, an old tab's) is refused on its page and
// changes nothing: the sign-in goes on to its own.
TEST_F(PatientSignInTest, RedirectsWithAnotherStateAreAnsweredAndIgnored) {
    startConnect();
    // Wrong states, missing ones, and errors as well as codes. The last one sends the real state
    // with an "x" behind it, so comparing only the beginning would let it through.
    for (const QByteArray stray : {"code=c&state=other", "code=c", "error=access_denied&state=old",
                                   "error=access_denied", "code=c&state=STATEx"}) {
        EXPECT_TRUE(redirect(stray).contains("Respuesta inválida.")) << stray.data();
        // The page may arrive before an answer of the command that is still queued; the absence of
        // a result means something only after the queue has run.
        EXPECT_TRUE(postedEventsRun());
        EXPECT_FALSE(result.has_value()) << stray.data();
    }
    // Here the state comes before the code: their order in the query must not matter.
    EXPECT_TRUE(redirect("state=STATE&code=real").contains("¡Listo!"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_FALSE(result->isError()) << result->errorText().toStdString();
    const auto tokens = google.requestsTo("/token");
    // A single exchange, for "real": no code from the stray redirects was sent to the token
    // endpoint.
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(formDecode(tokens[0].body).value(u"code"_s), u"real"_s);
}

// In turn: no refresh token, a negative lifetime, a lifetime given as text, JSON cut short, and
// two failing statuses. None of them may leave a token in the store or in the session.
TEST_F(GoogleTest, TokenAnswersThatConnectNothing) {
    storeClient();
    const struct {
        FakeHttpServer::Response answer;
        const char* errorStart;
    } cases[] = {
        {json(200, R"({"access_token":"a","expires_in":3600})"),
         "Google no devolvió un refresh token."},
        {json(200, R"({"access_token":"a","expires_in":-1,"refresh_token":"r"})"), "La respuesta"},
        {json(200, R"({"access_token":"a","expires_in":"3600","refresh_token":"r"})"),
         "La respuesta"},
        {json(200, R"({"access_token":"a",)"), "La respuesta"},
        {json(500, "boom"), "google_token: "},
        {json(401, R"({"error":"invalid_client"})"), "google_token: "},
    };
    for (const auto& c : cases) {
        google.tokenAnswer = c.answer;
        const QString error = call(u"google_connect"_s).errorText();
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.errorStart))) << error.toStdString();
        // The request carried the client secret, and this text reaches the user, so it must not be
        // quoted there.
        EXPECT_FALSE(error.contains(kSecret));
        EXPECT_EQ(refreshToken(), std::nullopt);
        // Asked for time 0, the session would give out any token with an expiry above zero, even
        // one long stale, so no value means nothing was cached.
        EXPECT_EQ(session.usableToken(0), std::nullopt);
    }
    // 45 s of life is less than the margin: cached stale, so the first request refreshes.
    google.tokenAnswer = json(200, R"({"access_token":"a","expires_in":45,"refresh_token":"r"})");
    // A short life is no failure: the account is connected although the access token cannot be
    // used.
    EXPECT_FALSE(call(u"google_connect"_s).isError());
    EXPECT_EQ(session.usableToken(SystemClock::shared().steadyMs()), std::nullopt);
}

// Google's token endpoint and APIs answering without end, as fast as the loopback takes it.
class EndlessGoogleTest : public GoogleTest {
protected:
    // SetUp calls this override when it registers the commands. The consent page, the revocation
    // and the tasks API stay with the ordinary fake, so the sign-in gets as far as the exchange of
    // the code.
    GoogleEndpoints endpoints() const override {
        GoogleEndpoints endless = google.endpoints();
        endless.token = endlessToken.url().resolved(QUrl(u"/token"_s));
        endless.calendarBase = endlessApi.url().toString() + u"/calendar/v3/"_s;
        return endless;
    }

    // Neither framing announces a length: one body ends when the connection closes, the other with
    // a last chunk. The limit can therefore not come from a header and has to be applied to the
    // bytes as they arrive.
    EndlessHttpServer endlessToken{EndlessHttpServer::Framing::ConnectionClose};
    EndlessHttpServer endlessApi{EndlessHttpServer::Framing::Chunked};
};

TEST_F(EndlessGoogleTest, EndlessAnswersEndAtTheirLimitsWithoutPilingUp) {
    storeClient();
    const bool measured = restartResidentPeak();
    const qint64 level = peakResidentBytes();
    EXPECT_EQ(call(u"google_connect"_s).errorText(),
              u"network: la respuesta es demasiado grande"_s);
    EXPECT_EQ(refreshToken(), std::nullopt);
    // The sign-in failed and left no token, so one is put in by hand. With it google_get goes
    // straight to the endless API and not to the token endpoint first.
    session.remember({u"at"_s, SystemClock::shared().steadyMs() + 60'000}, session.epoch());
    EXPECT_EQ(call(u"google_get"_s, {{u"url"_s, endpoints().calendarBase + u"events"_s}})
                  .errorText(),
              u"network: la respuesta es demasiado grande"_s);
    if (measured) {
        // Covers both answers with one peak, measured from the level before the sign-in.
        EXPECT_LT(peakResidentBytes() - level, 16 * 1024 * 1024);
    }
}

// Starts from a connected account without a sign-in: a refresh token written to the store and an
// access token, "stale", that the session considers good for a minute.
class ConnectedTest : public GoogleTest {
protected:
    void SetUp() override {
        GoogleTest::SetUp();
        // A skip in the base class returns from that function alone, so it is checked here before
        // the store is touched.
        if (IsSkipped())
            return;
        storeClient();
        ASSERT_FALSE(secrets.write(SecretEntries::kGoogleRefreshToken, u"rt-0"_s).isError());
        session.remember({u"stale"_s, SystemClock::shared().steadyMs() + 60'000}, session.epoch());
    }
    // Asks the tasks API, which in the fake is answered by `google.api`.
    CommandResult get() {
        return call(u"google_get"_s,
                    {{u"url"_s, google.endpoints().tasksBase + u"users/@me/lists"_s}});
    }
};

TEST_F(ConnectedTest, ARefusedTokenIsRefreshedOnce) {
    // This answer has no refresh token, as is usual for a refresh; the stored rt-0 has to survive
    // it, which is checked below.
    google.tokenAnswer = json(200, R"({"access_token":"fresh","expires_in":3600})");
    google.api = [](const FakeHttpServer::Request& request) {
        return request.header("authorization") == "Bearer fresh" ? json(200, "ok")
                                                                 : json(401, "expired");
    };
    // The session offers "stale", the API answers 401, the command fetches "fresh" and repeats the
    // request, so the caller sees just the final answer.
    EXPECT_EQ(get().jsonValue().toString(), u"ok"_s);
    const auto tokens = google.requestsTo("/token");
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(tokens[0].body,
              "client_id=client-1&client_secret=s3cr%2Bt%26x%3Dy+z"
              "&refresh_token=rt-0&grant_type=refresh_token");
    EXPECT_EQ(refreshToken(), u"rt-0"_s);

    google.api = [](const FakeHttpServer::Request&) { return json(401, "never"); };
    EXPECT_EQ(get().errorText(), u"google_401: never"_s);
    // An API that refuses every token costs one more refresh, 1 + 1 = 2, and then the 401 is
    // handed to the caller. Without that bound the command would refresh and retry in a circle.
    EXPECT_EQ(google.requestsTo("/token").size(), 2);

    google.api = [](const FakeHttpServer::Request&) {
        return json(403, R"({"error":{"code":403}})");
    };
    EXPECT_EQ(get().errorText(), u"google_403: {\"error\":{\"code\":403}}"_s);
}

// Any 400 from the token endpoint ends the grant ("unauthorized_client" once the client was
// replaced): the user is asked to connect again instead of meeting a refusal at every refresh.
// Other failures keep the token for the next try.
TEST_F(ConnectedTest, TheTokenEndpointDecidesWhetherTheGrantIsGone) {
    // Drops the cached access token, so each get() below has to ask the token endpoint first.
    session.clear();
    google.tokenAnswer = json(500, R"({"error":"backend"})");
    EXPECT_TRUE(get().errorText().startsWith(u"google_token: "_s));
    EXPECT_EQ(refreshToken(), u"rt-0"_s);

    // With the last field set, the exchange ends as a network error although the status given is
    // 200. Such a failure says nothing about the grant, so the token stays.
    google.tokenAnswer = {200, {}, {}, true};
    EXPECT_TRUE(get().errorText().startsWith(u"network: "_s));
    EXPECT_EQ(refreshToken(), u"rt-0"_s);

    for (const char* error : {"invalid_grant", "unauthorized_client", "invalid_request"}) {
        SCOPED_TRACE(error);
        // Written again in each round because the 400 of the round before removed it.
        ASSERT_FALSE(secrets.write(SecretEntries::kGoogleRefreshToken, u"rt-0"_s).isError());
        google.tokenAnswer = json(400, R"({"error":")" + QByteArray(error) + R"("})");
        EXPECT_EQ(get().errorText(), u"not_connected"_s);
        EXPECT_EQ(refreshToken(), std::nullopt);
        EXPECT_EQ(call(u"google_status"_s).jsonValue().toObject().value(u"connected"_s), false);
        // A second try gives the same answer, now because the store holds no refresh token.
        EXPECT_EQ(get().errorText(), u"not_connected"_s);
    }
}

// The body is read in the charset its Content-Type names, UTF-8 when it names none.
TEST_F(ConnectedTest, AnswersAreDecodedInTheirOwnCharset) {
    google.tokenAnswer = json(200, R"({"access_token":"fresh","expires_in":3600})");
    // "é" is the single byte E9 in ISO-8859-1 and the pair C3 A9 in UTF-8, so the wrong charset
    // gives another text. The second case has a capital in the parameter's name and quotes around
    // its value; the last names an unknown charset, which is read as UTF-8.
    const struct {
        QByteArray contentType;
        QByteArray body;
    } cases[] = {
        {"application/json; charset=ISO-8859-1", "caf\xe9"},
        {"application/json; Charset=\"utf-8\"", "caf\xc3\xa9"},
        {"application/json", "caf\xc3\xa9"},
        {"application/json; charset=x-unknown", "caf\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType.toStdString());
        google.api = [&c](const FakeHttpServer::Request&) {
            return FakeHttpServer::Response{200, {{"Content-Type", c.contentType}}, c.body};
        };
        EXPECT_EQ(get().jsonValue().toString(), u"café"_s);
    }
}

TEST_F(ConnectedTest, NoRedirectCarriesTheTokenElsewhere) {
    // Stands for a foreign host. The API redirects to it, and a single request arriving there
    // means that the redirect was followed.
    FakeHttpServer elsewhere;
    google.api = [&elsewhere](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{
            302, {{"Location", elsewhere.url().toEncoded() + "/x"}}, {}};
    };
    // The redirect is reported like any other status that is not a success, with its empty body
    // after the colon.
    EXPECT_EQ(get().errorText(), u"google_302: "_s);
    google.api = [](const FakeHttpServer::Request&) {
        // Nine million bytes exceed what the command accepts for an answer, and this one ends by
        // itself, unlike those of the endless servers.
        return json(200, QByteArray(9'000'000, 'x'));
    };
    EXPECT_TRUE(get().errorText().startsWith(u"network: "_s));
    // A followed redirect could reach the other server after the command has answered, so it gets
    // 100 ms to appear.
    QTest::qWait(100);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(ConnectedTest, DisconnectRevokesAndForgets) {
    // A refresh under way when the account is disconnected leaves nothing behind.
    session.clear();
    google.tokenAnswer = json(200, R"({"access_token":"late","expires_in":3600})");
    std::optional<CommandResult> late;
    // Starts the refresh without waiting for it, so the disconnection below overtakes it.
    bridge.invoke(u"google_get"_s, {{u"url"_s, google.endpoints().tasksBase + u"x"_s}},
                  [&late](const CommandResult& r) { late = r; });
    EXPECT_TRUE(call(u"google_disconnect"_s).jsonValue().isNull());
    // What the overtaken request answers is left open; it has to answer, so that the checks below
    // run after the refresh has had its chance to store something.
    ASSERT_TRUE(waitUntil([&] { return late.has_value(); }));
    EXPECT_EQ(session.usableToken(0), std::nullopt);
    EXPECT_EQ(refreshToken(), std::nullopt);
    const auto revoked = google.requestsTo("/revoke");
    ASSERT_EQ(revoked.size(), 1);
    // The refresh token is the one revoked, although it was already in use for the pending
    // refresh.
    EXPECT_EQ(revoked[0].body, "token=rt-0");

    // Disconnecting twice succeeds, and with no token left it sends no second revocation.
    EXPECT_TRUE(call(u"google_disconnect"_s).jsonValue().isNull());
    EXPECT_EQ(google.requestsTo("/revoke").size(), 1);
    // The client belongs to the user's setup and not to the account's grant, so connecting again
    // needs no new ID and secret.
    EXPECT_TRUE(secrets.read(SecretEntries::kGoogleClient).has_value());
}

TEST_F(GoogleTest, ABlankClientIsRefusedAndTheOldOneKept) {
    storeClient();
    EXPECT_EQ(
        call(u"google_set_client"_s, {{u"id"_s, u"other"_s}, {u"secret"_s, u"   "_s}}).errorText(),
        u"Faltan el ID o el secreto del cliente."_s);
    // Also fixes the stored form: compact JSON, the ID first, both values trimmed at their ends.
    EXPECT_EQ(secrets.read(SecretEntries::kGoogleClient),
              u"{\"id\":\"client-1\",\"secret\":\"s3cr+t&x=y z\"}"_s);
}

TEST(ApiAllowListTest, OnlyPlainAddressesUnderTheTwoApis) {
    const GoogleEndpoints real = GoogleEndpoints::google();
    const QStringList bases{real.calendarBase, real.tasksBase};
    using Kind = ApiUrlVerdict::Kind;
    // The address is judged as written and not put in order first, so even a host in capitals is
    // refused. A base without its final slash is not under itself. Dot segments are refused in
    // plain and escaped form, even where the path would stay inside the API. "a%2F..%2Fb" passes
    // because its escaped slashes leave it one single segment. A raw space makes the address
    // unreadable, a verdict apart from a refusal.
    const struct {
        const char* url;
        Kind kind;
    } cases[] = {
        {"https://www.googleapis.com/calendar/v3/calendars/primary/events?timeMin=x",
         Kind::Allowed},
        {"https://tasks.googleapis.com/tasks/v1/lists/a%2F..%2Fb/tasks", Kind::Allowed},
        {"https://www.googleapis.com/calendar/v3", Kind::NotAllowed},
        {"https://WWW.googleapis.com/calendar/v3/x", Kind::NotAllowed},
        {"http://www.googleapis.com/calendar/v3/x", Kind::NotAllowed},
        {"https://www.googleapis.com.evil.example/calendar/v3/x", Kind::NotAllowed},
        {"https://www.googleapis.com:8443/calendar/v3/x", Kind::NotAllowed},
        {"https://user@www.googleapis.com/calendar/v3/x", Kind::NotAllowed},
        {"https://www.googleapis.com/calendar/v3/../../oauth2/v1/userinfo", Kind::NotAllowed},
        {"https://www.googleapis.com/calendar/v3/./x", Kind::NotAllowed},
        {"https://www.googleapis.com/calendar/v3/%2e%2E/x", Kind::NotAllowed},
        {"https://tasks.googleapis.com/tasks/v1/lists/%2E/tasks", Kind::NotAllowed},
        {"https://tasks.googleapis.com/tasks/v1/lists/../tasks", Kind::NotAllowed},
        {"https://www.googleapis.com/calendar/v3/a b", Kind::Unreadable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkApiUrl(QString::fromUtf8(c.url), bases).kind, c.kind) << c.url;
}

// The epoch is taken before a request starts and handed back with its token. clear() moves it on,
// so a token that arrives under the old one is dropped.
TEST(GoogleSessionTest, ARefreshFromBeforeADisconnectionCachesNothing) {
    GoogleSession session;
    const quint64 before = session.epoch();
    session.clear();
    session.remember({u"late"_s, 1000}, before);
    EXPECT_EQ(session.usableToken(0), std::nullopt);
    session.remember({u"new"_s, 1000}, session.epoch());
    // The expiry is exclusive, 999 is inside and 1000 is not, and no margin is taken off here: the
    // shorter life seen after a sign-in is worked out before remember() is called.
    EXPECT_EQ(session.usableToken(999), u"new"_s);
    EXPECT_EQ(session.usableToken(1000), std::nullopt);
}

}  // namespace
