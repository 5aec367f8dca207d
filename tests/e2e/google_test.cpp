// The Google connection as a person makes it: credentials typed into "Ajustes", the sign-in in a
// browser, the agenda read, the account disconnected. Google is a fake on the loopback address and
// the browser a stand-in `xdg-open` that follows the consent page's redirect with curl.

#include "desktop.h"
#include "fake_http_server.h"
#include "google_agenda_answers.h"
#include "hand.h"
#include "screen_reader.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Google as far as the companion sees it: consent granted at once, one all-day event and one task
// due today.
FakeHttpServer::Response answerAsGoogle(const FakeHttpServer::Request& request) {
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    const QByteArray path = request.target.split('?').first();
    if (path == "/auth") {
        const QUrlQuery query(
            QString::fromUtf8(request.target.mid(request.target.indexOf('?') + 1)));
        const QByteArray back =
            query.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded).toUtf8() +
            "?code=c1&state=" +
            QUrl::toPercentEncoding(query.queryItemValue(u"state"_s, QUrl::FullyDecoded));
        return {302, {{"Location", back}}, {}};
    }
    if (path == "/token")
        return jsonAnswer(R"({"access_token":"at-1","expires_in":3600,"refresh_token":"rt-1"})");
    return agendaAnswer(path, today).value_or(jsonAnswer("{}"));
}

// A folder holding an `xdg-open` that "signs in" by following the page's redirects.
void writeBrowser(const QString& folder) {
    QFile browser(folder + u"/xdg-open"_s);
    ASSERT_TRUE(browser.open(QIODevice::WriteOnly));
    browser.write("#!/bin/sh\nexec curl -s -L -o /dev/null \"$1\"\n");
    browser.close();
    browser.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Google, ConnectsReadsTheAgendaAndDisconnects) {
    FakeHttpServer google;
    google.setHandler(answerAsGoogle);
    QTemporaryDir bin;
    ASSERT_NO_FATAL_FAILURE(writeBrowser(bin.path()));

    QTemporaryDir home;
    Companion companion(home.path());
    QProcessEnvironment env = Companion::environment(home.path());
    env.insert(u"PATH"_s, bin.path() + u':' + env.value(u"PATH"_s));
    const QString base = google.url().toString();
    env.insert(u"CHISPIN_GOOGLE_AUTH_URL"_s, base + u"/auth"_s);
    env.insert(u"CHISPIN_GOOGLE_TOKEN_URL"_s, base + u"/token"_s);
    env.insert(u"CHISPIN_GOOGLE_REVOKE_URL"_s, base + u"/revoke"_s);
    env.insert(u"CHISPIN_GOOGLE_CALENDAR_BASE"_s, base + u"/calendar/v3/"_s);
    env.insert(u"CHISPIN_GOOGLE_TASKS_BASE"_s, base + u"/tasks/v1/"_s);
    companion.process().setProcessEnvironment(env);
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());

    ASSERT_TRUE(hand::openFromMenu(u"Ajustes"_s));
    // Each field follows its label of the same name.
    ASSERT_TRUE(hand::pressInPanel(u"Client ID"_s, u"Client ID"_s));
    hand::type(u"client-1.apps.googleusercontent.com"_s);
    ASSERT_TRUE(hand::pressInPanel(u"Client secret"_s, u"Client secret"_s));
    hand::type(u"secreto-1"_s);
    ASSERT_TRUE(hand::pressInPanel(u"Guardar"_s, u"Client secret"_s));
    EXPECT_TRUE(screen_reader::waitFor(u"Credenciales guardadas. Ahora conecta tu cuenta."_s));
    ASSERT_TRUE(hand::pressInPanel(u"Conectar con Google"_s));
    EXPECT_TRUE(screen_reader::waitFor(u"¡Conectado! Ya puedes ver tu Agenda."_s));
    EXPECT_TRUE(screen_reader::find(u"Conectado ✓"_s));
    // The agenda read on connecting holds a task due today: its notice comes a few seconds later
    // and, as every message does, closes the panel.
    EXPECT_TRUE(screen_reader::waitFor(u"Tienes 1 tarea para hoy"_s));
    ASSERT_TRUE(screen_reader::waitForGone(u"Conectado ✓"_s));
    ASSERT_TRUE(hand::openFromMenu(u"Agenda"_s));
    EXPECT_TRUE(screen_reader::waitFor(u"Cumpleaños de Ana"_s));
    EXPECT_TRUE(screen_reader::waitFor(u"Regar las plantas"_s));

    hand::key(u"Escape"_s);
    ASSERT_TRUE(screen_reader::waitForGone(u"Cumpleaños de Ana"_s));
    ASSERT_TRUE(hand::openFromMenu(u"Ajustes"_s));
    ASSERT_TRUE(hand::pressInPanel(u"Desconectar"_s));
    EXPECT_TRUE(screen_reader::waitFor(u"Cuenta desconectada."_s));
    EXPECT_TRUE(screen_reader::find(u"Conectar con Google"_s));
    EXPECT_FALSE(screen_reader::find(u"Conectado ✓"_s));
    bool revoked = false;
    for (const auto& request : google.requests())
        revoked = revoked || request.target.startsWith("/revoke");
    EXPECT_TRUE(revoked) << "the refresh token is revoked at Google";
}

}  // namespace
