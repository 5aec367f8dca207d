/*
 * Builds the addresses of the Google Calendar and Tasks requests and turns their JSON answers into
 * agenda records. The midnights from dayStarts match the dayStart parameters of the URL builders:
 * the first two bound the events, the third bounds the due dates. The readers share items(), which
 * decides whether a body counts as an answer, and then drop the entries they cannot use.
 * tasksDueByTomorrow comes last, giving the order by due day that keptAgenda expects. Nothing is
 * stored between calls.
 */
#include "agenda_reading.h"

#include "form_encoding.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kUntitled = u"(sin título)"_s;

// Text that is not JSON parses to a null document, which is no object either, so broken text and a
// top-level array both give nothing. An "items" of another type reads as an empty array.
std::optional<QJsonArray> items(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    return document.object().value(u"items"_s).toArray();
}

QString withQuery(const QString& url, const FormFields& query) {
    return url + u'?' + QString::fromLatin1(formEncode(query));
}

}  // namespace

std::array<qint64, 3> dayStarts(qint64 nowMs) {
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs).date();
    std::array<qint64, 3> starts{};
    // Each midnight is built from its calendar date, not by adding 24 hours: when the clocks go
    // forward during today, tomorrow starts only 23 hours after it.
    for (int k = 0; k < 3; ++k)
        starts[k] = QDateTime(today.addDays(k), QTime(0, 0)).toMSecsSinceEpoch();
    return starts;
}

QString isoUtc(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// The base must end in "/", as the path is joined to it directly. Google accepts ordering by
// startTime only together with singleEvents, which also turns a repeating event into its separate
// occurrences.
QString eventsUrl(const QString& calendarBase, qint64 dayStart0, qint64 dayStart1) {
    return withQuery(calendarBase + u"calendars/primary/events"_s,
                     {{u"timeMin"_s, isoUtc(dayStart0)},
                      {u"timeMax"_s, isoUtc(dayStart1)},
                      {u"singleEvents"_s, u"true"_s},
                      {u"orderBy"_s, u"startTime"_s},
                      {u"maxResults"_s, u"50"_s}});
}

QString taskListsUrl(const QString& tasksBase) {
    return withQuery(tasksBase + u"users/@me/lists"_s, {{u"maxResults"_s, u"20"_s}});
}

// The bound is a local midnight, while due dates are midnights in UTC. At UTC-5 the midnight
// opening 17 December is 05:00Z, so tasks due on the 17th still come back; tasksDueByTomorrow
// removes them by day key.
QString tasksUrl(const QString& tasksBase, const QString& listId, qint64 dayStart2) {
    return withQuery(tasksBase + u"lists/"_s +
                         QString::fromLatin1(QUrl::toPercentEncoding(listId)) + u"/tasks"_s,
                     {{u"showCompleted"_s, u"false"_s},
                      {u"showHidden"_s, u"false"_s},
                      {u"maxResults"_s, u"100"_s},
                      {u"dueMax"_s, isoUtc(dayStart2)}});
}

std::optional<QList<AgendaEvent>> readEvents(const QByteArray& body) {
    const auto list = items(body);
    if (!list)
        return std::nullopt;
    QList<AgendaEvent> events;
    for (const QJsonValue& value : *list) {
        const QJsonObject item = value.toObject();
        if (item.value(u"status"_s).toString() == u"cancelled"_s)
            continue;
        AgendaEvent event;
        event.id = item.value(u"id"_s).toString();
        event.title = item.value(u"summary"_s).toString();
        if (event.title.isEmpty())
            event.title = kUntitled;
        const QJsonObject start = item.value(u"start"_s).toObject();
        const QJsonValue dateTime = start.value(u"dateTime"_s);
        // Only a missing dateTime makes an all-day event. A null one counts as timed, reads as an
        // empty string and is skipped below as invalid.
        event.allDay = dateTime.isUndefined();
        // A bare date becomes local midnight, whereas a dateTime carries its own offset:
        // "2026-12-15T10:00:00+01:00" is 09:00 UTC whatever the local zone.
        const QDateTime at =
            event.allDay
                ? QDateTime(QDate::fromString(start.value(u"date"_s).toString(), Qt::ISODate),
                            QTime(0, 0))
                : QDateTime::fromString(dateTime.toString(), Qt::ISODateWithMs);
        // An event whose start cannot be read cannot be placed in the day.
        if (!at.isValid())
            continue;
        event.start = at.toMSecsSinceEpoch();
        events.append(event);
    }
    return events;
}

std::optional<QStringList> readTaskListIds(const QByteArray& body) {
    const auto list = items(body);
    if (!list)
        return std::nullopt;
    QStringList ids;
    for (const QJsonValue& value : *list) {
        if (ids.size() == kMaxTaskLists)
            break;
        ids.append(value.toObject().value(u"id"_s).toString());
    }
    return ids;
}

std::optional<QList<AgendaTask>> readTasks(const QByteArray& body) {
    const auto list = items(body);
    if (!list)
        return std::nullopt;
    QList<AgendaTask> tasks;
    for (const QJsonValue& value : *list) {
        const QJsonObject item = value.toObject();
        const QString title = item.value(u"title"_s).toString();
        const QString due = item.value(u"due"_s).toString();
        // Google writes a due date as that day's midnight UTC: its date is the first ten
        // characters, in any time zone.
        if (!title.isEmpty() && !due.isEmpty())
            tasks.append({item.value(u"id"_s).toString(), title, due.left(10)});
    }
    return tasks;
}

// Day keys compare as text, so with "2026-12-16" a task due "2026-12-17" goes, while overdue ones
// stay and come first.
QList<AgendaTask> tasksDueByTomorrow(QList<AgendaTask> tasks, const QString& tomorrowKey) {
    tasks.removeIf([&](const AgendaTask& task) { return task.due > tomorrowKey; });
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const AgendaTask& a, const AgendaTask& b) { return a.due < b.due; });
    return tasks;
}
