/*
 * Acts as a tiny web server for the redirect that ends a sign-in. After listen, arrivals queue
 * until wait supplies the callback; serveNext then takes one connection, receive gathers its
 * request head, decide looks for a code, state or error, and answer sends a page. A request
 * without an outcome makes way for the next connection; an outcome goes to finish, which closes
 * the listener and reports. m_current marks the connection being served, and an empty m_done means
 * nobody is waiting.
 */
#include "redirect_receiver.h"

#include "clock.h"
#include "form_encoding.h"
#include "google_logging.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString kDenied = u"No se conectó. Puedes cerrar esta pestaña."_s;
const QString kInvalid = u"Respuesta inválida."_s;
const QString kDone = u"¡Listo! Ya puedo leer tu agenda. Puedes cerrar esta pestaña."_s;

QByteArray page(const QByteArray& status, const QString& message) {
    const QByteArray body =
        "<!doctype html><meta charset=utf-8><title>Agenda conectada</title><body style=\""
        "font:16px system-ui;background:#1b1029;color:#f3ecff;display:grid;place-items:center;"
        "height:100vh;margin:0\">" +
        message.toUtf8() + "</body>";
    // The length counts the bytes of the UTF-8 body, not its characters: á counts as two.
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The query of the request target as sent, before any decoding.
QByteArray rawQuery(const QString& target) {
    const qsizetype question = target.indexOf(u'?');
    if (question < 0)
        return {};
    // In /?a=1#x the question mark is at 1 and the hash at 5, so 3 characters are taken: a=1. A
    // length of -1 takes the rest.
    const qsizetype hash = target.indexOf(u'#', question);
    return target.mid(question + 1, hash < 0 ? -1 : hash - question - 1).toUtf8();
}

}  // namespace

RedirectReceiver::RedirectReceiver(Clock& clock, Timings timings, QObject* parent)
    : QObject(parent),
      m_timings(timings),
      m_deadline(clock.createTimer()),
      m_receiveTimer(clock.createTimer()) {
    // While one connection is served, later ones stay queued; serveNext fetches them afterwards.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        if (!m_current)
            serveNext();
    });
}

RedirectReceiver::~RedirectReceiver() {
    if (m_current)
        m_current->abort();
}

QString RedirectReceiver::listen() {
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        return m_server.errorString();
    return {};
}

void RedirectReceiver::wait(QByteArray expectedState, Done done) {
    m_expectedState = std::move(expectedState);
    m_done = std::move(done);
    m_deadline->start(static_cast<quint64>(m_timings.deadline.count()), [this] {
        finish({{}, u"google_timeout"_s});
    });
    serveNext();
}

void RedirectReceiver::serveNext() {
    if (!m_done || !m_server.hasPendingConnections())
        return;
    m_current = m_server.nextPendingConnection();
    m_request.clear();
    connect(m_current, &QTcpSocket::readyRead, this, &RedirectReceiver::receive);
    // A browser that closes its side has sent all it will.
    connect(m_current, &QTcpSocket::readChannelFinished, this, &RedirectReceiver::decide);
    // A connection that sends nothing would otherwise hold up the queue until the deadline.
    m_receiveTimer->start(static_cast<quint64>(m_timings.receive.count()), [this] { decide(); });
    // Bytes may have arrived before readyRead was connected, and those would raise no new signal.
    receive();
}

void RedirectReceiver::receive() {
    if (!m_current)
        return;
    // Asks for no more than the room left, so m_request cannot grow past the limit.
    m_request += m_current->read(kRequestLimit - m_request.size());
    // The request head is all that matters; a browser may send it in several pieces.
    if (m_request.size() >= kRequestLimit || m_request.contains("\r\n\r\n") ||
        m_request.contains("\n\n"))
        decide();
}

void RedirectReceiver::decide() {
    if (!m_current)
        return;
    m_receiveTimer->stop();
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    // GET /?code=a&state=b HTTP/1.1 splits into three pieces, the second being the target. A
    // request with fewer than two is read as /, which ends in the 404 below.
    const QStringList pieces = QString::fromUtf8(m_request).split(whiteSpace, Qt::SkipEmptyParts);
    const QString target = pieces.size() >= 2 ? pieces[1] : u"/"_s;
    if (!QUrl(u"http://127.0.0.1"_s + target).isValid()) {
        m_current->abort();
        m_current->deleteLater();
        m_current = nullptr;
        serveNext();
        return;
    }
    const QHash<QString, QString> query = formDecode(rawQuery(target));
    if (query.contains(u"error"_s)) {
        answer("200 OK", kDenied);
        finish({{}, u"google_denied: "_s + query.value(u"error"_s)});
    } else if (!query.contains(u"code"_s)) {
        answer("404 Not Found", {});
        serveNext();
    } else if (!query.contains(u"state"_s) || query.value(u"state"_s).toUtf8() != m_expectedState) {
        // A code without the expected state does not belong to this sign-in, so the wait ends and
        // the code is never exchanged.
        answer("200 OK", kInvalid);
        finish({{}, u"google_state"_s});
    } else {
        answer("200 OK", kDone);
        finish({query.value(u"code"_s), {}});
    }
}

void RedirectReceiver::answer(const QByteArray& status, const QString& message) {
    QTcpSocket* socket = m_current;
    // Cleared before anything is sent, so that finish, when called next, does not abort the socket
    // while the page is going out.
    m_current = nullptr;
    // Late signals from this socket would otherwise reach receive or decide, which act on
    // whichever connection is current by then.
    socket->disconnect(this);
    // The page goes out even when the listener is closed right after: the socket leaves the
    // listener's care and goes once closed, or after a receive time-out if the browser stops
    // reading.
    socket->setParent(nullptr);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(m_timings.receive, socket, &QObject::deleteLater);
    socket->write(page(status, message));
    socket->disconnectFromHost();
}

void RedirectReceiver::finish(const Outcome& outcome) {
    if (!m_done)
        return;
    m_deadline->stop();
    m_receiveTimer->stop();
    m_server.close();
    if (m_current) {
        m_current->abort();
        m_current->deleteLater();
        m_current = nullptr;
    }
    qCInfo(lcGoogle) << "sign-in redirect:"
                     << (outcome.error.isEmpty() ? u"code"_s : outcome.error);
    // Emptied before the call, so a later finish returns at its first check and serveNext takes no
    // more connections.
    auto done = std::move(m_done);
    m_done = nullptr;
    done(outcome);
}
