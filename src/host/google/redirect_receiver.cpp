/*
 * Listens on a loopback port for the redirect that ends a sign-in and turns one request into a
 * code or an error. `listen` opens the port; `wait` then supplies the expected state and the
 * callback and starts the deadline. Each connection becomes a visit that gathers bytes until its
 * request line can be decided, and is then answered or dropped; one without the expected state
 * leaves the wait running. Visits stay in order of arrival, which the receive timer relies on.
 * `finish` closes everything and reports once per `wait`.
 */
#include "redirect_receiver.h"

#include "clock.h"
#include "form_encoding.h"
#include "google_logging.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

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
    // The length counts the encoded bytes, not the characters: "¡Listo!" is 7 characters but 8
    // bytes in UTF-8.
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The query of the request target as sent, before any decoding.
QByteArray rawQuery(const QString& target) {
    const qsizetype question = target.indexOf(u'?');
    if (question < 0)
        return {};
    const qsizetype hash = target.indexOf(u'#', question);
    // "/?code=a%23b&state=c#x" gives "code=a%23b&state=c": an encoded '#' does not end the query,
    // a plain one does.
    return target.mid(question + 1, hash < 0 ? -1 : hash - question - 1).toUtf8();
}

}  // namespace

// One connection being read.
struct RedirectReceiver::Visit {
    QTcpSocket* socket = nullptr;
    QByteArray received;
    qint64 arrivedMs = 0;
};

RedirectReceiver::RedirectReceiver(Clock& clock, Timings timings, QObject* parent)
    : QObject(parent),
      m_clock(clock),
      m_timings(timings),
      m_deadline(clock.createTimer()),
      m_receiveTimer(clock.createTimer()) {
    connect(&m_server, &QTcpServer::newConnection, this, &RedirectReceiver::accept);
}

RedirectReceiver::~RedirectReceiver() {
    while (!m_visits.empty())
        drop(m_visits.front());
}

QString RedirectReceiver::listen() {
    m_server.setListenBacklogSize(128);
    // Port 0 lets the system pick a free port; an empty answer means success.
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
    // `accept` takes nothing while `m_done` is empty, so connections that came before this call
    // are still pending and are picked up here.
    accept();
}

void RedirectReceiver::accept() {
    while (m_done && m_server.hasPendingConnections()) {
        // Connections that say nothing must not keep the browser out.
        if (m_visits.size() >= kConnectionLimit)
            drop(m_visits.front());
        Visit& visit = m_visits.emplace_back();
        // The handlers below keep a reference to the visit, so its address must not change while
        // other visits come and go.
        visit.socket = m_server.nextPendingConnection();
        visit.arrivedMs = m_clock.steadyMs();
        connect(visit.socket, &QTcpSocket::readyRead, this, [this, &visit] { receive(visit); });
        // A browser that closes its side has sent all it will.
        connect(visit.socket, &QTcpSocket::readChannelFinished, this,
                [this, &visit] { decide(visit); });
        // Bytes may have arrived before the handler was connected, so they are read now. This can
        // decide and erase the visit: it must not be used afterwards.
        receive(visit);
    }
    armReceiveTimer();
}

void RedirectReceiver::armReceiveTimer() {
    if (m_visits.empty()) {
        m_receiveTimer->stop();
        return;
    }
    // The front visit is the oldest, so one timer serves them all. Arrived at 1000 with 500 ms
    // allowed and the clock at 1200, it fires in 300 ms; an overdue visit gives 0, as a negative
    // wait would wrap to a huge unsigned one.
    const qint64 due = m_visits.front().arrivedMs + m_timings.receive.count();
    m_receiveTimer->start(static_cast<quint64>(std::max<qint64>(0, due - m_clock.steadyMs())),
                          [this] { decideSilent(); });
}

void RedirectReceiver::decideSilent() {
    const qint64 now = m_clock.steadyMs();
    // `decide` removes its visit on every path, so the loop moves on to the next oldest.
    while (m_done && !m_visits.empty() &&
           m_visits.front().arrivedMs + m_timings.receive.count() <= now)
        decide(m_visits.front());
    armReceiveTimer();
}

void RedirectReceiver::receive(Visit& visit) {
    visit.received += visit.socket->read(kRequestLimit - visit.received.size());
    // The request line is all that decides; the rest of the head is not waited for.
    if (visit.received.size() >= kRequestLimit || visit.received.contains('\n'))
        decide(visit);
}

void RedirectReceiver::decide(Visit& visit) {
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    const QByteArray line = visit.received.left(visit.received.indexOf('\n'));
    const QStringList pieces = QString::fromUtf8(line).split(whiteSpace, Qt::SkipEmptyParts);
    // "GET /?code=a HTTP/1.1" gives "/?code=a". A visit that sent nothing has no second word,
    // counts as "/" and gets the 404.
    const QString target = pieces.size() >= 2 ? pieces[1] : u"/"_s;
    if (!QUrl(u"http://127.0.0.1"_s + target).isValid()) {
        drop(visit);
        return;
    }
    const QHash<QString, QString> query = formDecode(rawQuery(target));
    const bool redirect = query.contains(u"error"_s) || query.contains(u"code"_s);
    // The state is compared before `error` is looked at, so a stray refusal cannot end this
    // sign-in either.
    if (!redirect) {
        answer(visit, "404 Not Found", {});
    } else if (!query.contains(u"state"_s) || query.value(u"state"_s).toUtf8() != m_expectedState) {
        // Another sign-in's redirect, or anyone's: this one waits on for its own.
        qCInfo(lcGoogle) << "sign-in redirect with another state ignored";
        answer(visit, "200 OK", kInvalid);
    } else if (query.contains(u"error"_s)) {
        const QString error = query.value(u"error"_s);
        answer(visit, "200 OK", kDenied);
        finish({{}, u"google_denied: "_s + error});
    } else {
        const QString code = query.value(u"code"_s);
        // The page goes first: `answer` takes the socket out of the visits, and `finish` aborts
        // those still listed.
        answer(visit, "200 OK", kDone);
        finish({code, {}});
    }
}

void RedirectReceiver::answer(Visit& visit, const QByteArray& status, const QString& message) {
    QTcpSocket* socket = visit.socket;
    socket->disconnect(this);
    // `drop` aborts a socket it still finds in the visit, so this one is taken out first. `drop`
    // also erases the visit, hence the local pointer.
    visit.socket = nullptr;
    drop(visit);
    // The page goes out even when the listener is closed right after: the socket leaves the
    // listener's care.
    socket->setParent(nullptr);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Deletes the socket even if the browser never closes its side; being the timer's context, a
    // socket already deleted cancels the call.
    QTimer::singleShot(m_timings.receive, socket, &QObject::deleteLater);
    socket->write(page(status, message));
    socket->disconnectFromHost();
}

void RedirectReceiver::drop(Visit& visit) {
    if (visit.socket) {
        // Disconnected before the abort, so that no signal from the closing socket leads back into
        // `decide` for a visit about to be erased.
        visit.socket->disconnect(this);
        visit.socket->abort();
        visit.socket->deleteLater();
    }
    m_visits.remove_if([&visit](const Visit& each) { return &each == &visit; });
}

void RedirectReceiver::finish(const Outcome& outcome) {
    if (!m_done)
        return;
    m_deadline->stop();
    m_receiveTimer->stop();
    m_server.close();
    while (!m_visits.empty())
        drop(m_visits.front());
    // Logs the word "code" on success, never the code itself.
    qCInfo(lcGoogle) << "sign-in redirect:"
                     << (outcome.error.isEmpty() ? u"code"_s : outcome.error);
    // Emptied before the call, so a second `finish` returns at once and a new callback set from
    // within `done` is not overwritten.
    auto done = std::move(m_done);
    m_done = nullptr;
    done(outcome);
}
