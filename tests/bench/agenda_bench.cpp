#include "companion/agenda_fetch.h"

#include <QDateTime>
#include <QUrl>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// A full read with answers as large as Google gives them: 50 events (with the descriptions,
// attendees and links Google adds) and 20 lists of 100 tasks each, answered at once.
void BM_FetchAgendaLargeAnswer(benchmark::State& state) {
    QByteArray events = R"({"kind":"calendar#events","items":[)";
    for (int i = 0; i < 50; ++i) {
        events +=
            (i ? "," : "") + QByteArray(R"({"id":"ev)") + QByteArray::number(i) +
            R"(","status":"confirmed","summary":"Reunión )" + QByteArray::number(i) +
            R"(","description":")" + QByteArray(2000, 'd') +
            R"(","attendees":[{"email":"a@example.com"},{"email":"b@example.com"}],)"
            R"("start":{"dateTime":"2025-03-10T09:00:00-07:00"},"end":{"dateTime":"2025-03-10T10:00:00-07:00"}})";
    }
    events += "]}";
    QByteArray lists = R"({"items":[)";
    for (int i = 0; i < 20; ++i)
        lists += (i ? "," : "") + QByteArray(R"({"id":"list)") + QByteArray::number(i) + "\"}";
    lists += "]}";
    QByteArray tasks = R"({"items":[)";
    // Due days run from 05 to 14 and repeat every ten tasks (i = 7 gives the 12th), so they fall
    // on both sides of `now`, the 10th.
    for (int i = 0; i < 100; ++i)
        tasks += (i ? "," : "") + QByteArray(R"({"id":"t)") + QByteArray::number(i) +
                 R"(","title":"Tarea )" + QByteArray::number(i) + R"(","notes":")" +
                 QByteArray(500, 'n') + R"(","due":"2025-03-)" +
                 QByteArray::number(5 + i % 10).rightJustified(2, '0') + R"(T00:00:00.000Z"})";
    tasks += "]}";
    // Decoded ahead of the loop, so the UTF-8 conversion is not part of the measured time.
    const QString eventsBody = QString::fromUtf8(events);
    const QString listsBody = QString::fromUtf8(lists);
    const QString tasksBody = QString::fromUtf8(tasks);

    // Any path with another ending gets the tasks body, so the 20 lists share the same 100 tasks.
    const GoogleGet get = [&](const QString& url, auto answer) {
        const QString path = QUrl(url).path();
        answer(path.endsWith(u"/events"_s)  ? eventsBody
               : path.endsWith(u"/lists"_s) ? listsBody
                                            : tasksBody);
    };
    const qint64 now = QDateTime(QDate(2025, 3, 10), QTime(8, 0)).toMSecsSinceEpoch();
    QObject context;
    qsizetype tasksKept = 0;
    for (auto _ : state) {
        // No event loop runs here: `tasksKept` is set only if the outcome is delivered before the
        // call returns.
        fetchAgenda(get, {u"https://c/v3/"_s, u"https://t/v1/"_s}, now, &context,
                    [&tasksKept](const Result<Agenda>& result) {
                        tasksKept = result.value().tasks.size();
                    });
    }
    state.counters["tasks_kept"] = static_cast<double>(tasksKept);
    // The tasks body counts 20 times, once for each list; keep the factor equal to the number of
    // lists built above.
    state.counters["bytes"] = static_cast<double>(events.size() + lists.size() + 20 * tasks.size());
}
BENCHMARK(BM_FetchAgendaLargeAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
