// The agenda's requests and the reading of Google's answers, without any I/O.

#include "companion/agenda_reading.h"
#include "companion/google_error_text.h"
#include "companion/group_tasks.h"

#include <QDateTime>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Epoch milliseconds of a wall time in the process's own time zone. The UTC texts below hold only
// where local time is UTC-8 in winter and UTC-7 in summer, changing on 9 March and 2 November
// 2025.
qint64 local(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min)).toMSecsSinceEpoch();
}

TEST(AgendaReadingTest, TheWindowRunsFromLocalMidnightToLocalMidnight) {
    const struct {
        qint64 now;
        const char* from;
        const char* to;
        // The midnight that ends tomorrow, since tasks are read one day further ahead than events.
        const char* dueMax;
    } cases[] = {
        {local(2025, 3, 10, 8), "2025-03-10T07:00:00.000Z", "2025-03-11T07:00:00.000Z",
         "2025-03-12T07:00:00.000Z"},
        // Daylight saving starts: a day of 23 hours.
        {local(2025, 3, 9, 23, 59), "2025-03-09T08:00:00.000Z", "2025-03-10T07:00:00.000Z",
         "2025-03-11T07:00:00.000Z"},
        // And ends: 25 hours.
        {local(2025, 11, 2, 0, 30), "2025-11-02T07:00:00.000Z", "2025-11-03T08:00:00.000Z",
         "2025-11-04T08:00:00.000Z"},
    };
    for (const auto& c : cases) {
        // Three local midnights: today, tomorrow and the day after. They can't be had by adding 24
        // hours: from 2025-03-09T08:00Z that would give 08:00Z on the 10th, an hour past the real
        // midnight at 07:00Z.
        const auto starts = dayStarts(c.now);
        // The times are percent-encoded, so each colon becomes %3A. The two-value arg() fills both
        // places in one pass and doesn't take the %3 of an inserted time for another marker.
        EXPECT_EQ(eventsUrl(u"https://c/v3/"_s, starts[0], starts[1]),
                  u"https://c/v3/calendars/primary/events?timeMin=%1&timeMax=%2"
                  u"&singleEvents=true&orderBy=startTime&maxResults=50"_s.arg(
                      QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(c.from))),
                      QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(c.to)))));
        EXPECT_EQ(isoUtc(starts[2]), QString::fromLatin1(c.dueMax));
    }
    EXPECT_EQ(taskListsUrl(u"https://t/v1/"_s), u"https://t/v1/users/@me/lists?maxResults=20"_s);
    // A list id stays one path segment, whatever it holds.
    EXPECT_TRUE(tasksUrl(u"https://t/v1/"_s, u"a/../b"_s, 0)
                    .startsWith(u"https://t/v1/lists/a%2F..%2Fb/tasks?showCompleted=false"
                                u"&showHidden=false&maxResults=100&dueMax="_s));
}

TEST(AgendaReadingTest, EventsKeepOrderDropCancelledAndPlaceAllDayAtLocalMidnight) {
    // Event b is cancelled and drops out, so indexes 1 and 2 below are c and d.
    const auto events = readEvents(R"({"items":[
        {"id":"a","status":"confirmed","summary":"Café","start":{"date":"2025-03-10"}},
        {"id":"b","status":"cancelled","summary":"Ya no","start":{"dateTime":"2025-03-10T09:00:00-07:00"}},
        {"id":"c","start":{"dateTime":"2025-03-10T17:30:00Z"}},
        {"id":"d","summary":"<b>x</b>","start":{"dateTime":"2025-03-10T20:00:00.250+01:00"}}]})");
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 3);
    EXPECT_TRUE((*events)[0].allDay);
    // A bare date counts as a local day. Read as UTC midnight it would fall at 17:00 on the 9th.
    EXPECT_EQ((*events)[0].start, local(2025, 3, 10));
    EXPECT_EQ((*events)[1].title, u"(sin título)"_s);
    // 17:30Z is 10:30 at UTC-7.
    EXPECT_EQ((*events)[1].start, local(2025, 3, 10, 10, 30));
    // 20:00:00.250 at +01:00 is 19:00:00.250Z, so 12:00 local, with the milliseconds kept.
    EXPECT_EQ((*events)[2].start, local(2025, 3, 10, 12) + 250);
    // An answer without items is an empty day, while one that isn't JSON gives no value, so a
    // failed read can't pass for a free day.
    EXPECT_EQ(readEvents("{}")->size(), 0);
    EXPECT_FALSE(readEvents("<html>"));
}

TEST(AgendaReadingTest, TasksByDueDayFromAtMostTwentyLists) {
    // Ids l0 to l24, five more than the reader may return.
    QByteArray lists = R"({"items":[)";
    for (int i = 0; i < 25; ++i)
        lists += (i ? "," : "") + QByteArray(R"({"id":"l)") + QByteArray::number(i) + "\"}";
    EXPECT_EQ(readTaskListIds(lists + "]}")->size(), 20);

    // Tasks 2 (due after tomorrow), 3 (no date) and 4 (empty title) must not reach the result.
    const auto tasks = readTasks(R"({"items":[
        {"id":"1","title":"Mañana","due":"2025-03-11T00:00:00.000Z"},
        {"id":"2","title":"Pasado","due":"2025-03-12T00:00:00.000Z"},
        {"id":"3","title":"Sin fecha"},
        {"id":"4","title":"","due":"2025-03-10T00:00:00.000Z"},
        {"id":"5","title":"Hoy A","due":"2025-03-10T00:00:00.000Z"},
        {"id":"6","title":"Ayer","due":"2025-03-09T00:00:00.000Z"},
        {"id":"7","title":"Hoy B","due":"2025-03-10T00:00:00.000Z"}]})");
    ASSERT_TRUE(tasks);
    QStringList titles;
    // The due day is compared as a plain date. Google's midnight UTC turned into local time would
    // move every task to the day before.
    for (const AgendaTask& task : tasksDueByTomorrow(*tasks, u"2025-03-11"_s))
        titles.append(task.title + u' ' + task.due);
    // Ordered by due day, not as answered: "Mañana" came first and ends last, while the two tasks
    // of the 10th stay in the order they arrived.
    EXPECT_EQ(titles, QStringList({u"Ayer 2025-03-09"_s, u"Hoy A 2025-03-10"_s,
                                   u"Hoy B 2025-03-10"_s, u"Mañana 2025-03-11"_s}));

    QStringList groups;
    // The filter takes tomorrow's date but the grouping takes today's: the 9th is before the 10th
    // and so overdue, and the 11th is tomorrow.
    for (const TaskGroup& group :
         groupTasks(tasksDueByTomorrow(*tasks, u"2025-03-11"_s), u"2025-03-10"_s))
        groups.append(group.heading + u':' + QString::number(group.tasks.size()));
    EXPECT_EQ(groups, QStringList({u"Vencidas:1"_s, u"Hoy:2"_s, u"Mañana:1"_s}));
    // No tasks give no groups, so no heading stands over an empty list.
    EXPECT_TRUE(groupTasks({}, u"2025-03-10"_s).isEmpty());
}

// Known codes map to fixed texts whatever detail follows them, other google_ statuses show just
// their number, and a text that matches no code is passed through.
TEST(AgendaReadingTest, ErrorTexts) {
    const struct {
        const char* error;
        const char* text;
    } cases[] = {
        {"no_client", "Faltan las credenciales de Google Cloud."},
        {"not_connected", "La conexión con Google venció. Vuelve a conectar."},
        {"google_timeout", "Se agotó el tiempo para iniciar sesión."},
        {"google_denied: access_denied", "No se dio permiso en Google."},
        {"google_token: el servidor respondió 401",
         "Google rechazó las credenciales (revisa el "
         "ID y el secreto)."},
        {"google_403: {}", "Falta habilitar la API de Calendar o Tasks en Google Cloud."},
        {"network: sin ruta", "Sin conexión con Google."},
        {"google_401: {\"error\":{\"code\":401}}", "Google respondió con un error (401)."},
        {"google_500: Internal error", "Google respondió con un error (500)."},
        {"google_404: ", "Google respondió con un error (404)."},
        {"Faltan el ID o el secreto del cliente.", "Faltan el ID o el secreto del cliente."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(googleErrorText(QString::fromUtf8(c.error)), QString::fromUtf8(c.text));
    // An unknown text is cut to 160 characters, so a long one can't flood the panel.
    EXPECT_EQ(googleErrorText(QString(200, u'x')).size(), 160);
}

}  // namespace
