/*
 * Gathers an agenda from Google in two rounds of requests. The first asks for the events and the
 * task lists, and the second for the tasks of each list, after which the merged result goes to the
 * caller. The answers share one Read, kept alive by the callbacks that hold it, and count down its
 * `waiting` field to know when a round is complete. The first failure ends the read. The counter
 * has no lock, so answers must not run in parallel.
 */
#include "agenda_fetch.h"

#include "agenda_reading.h"
#include "day_key.h"

#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kUnreadable = u"La respuesta de Google no se puede leer."_s;

// The state of one read, shared by the answers it waits for.
struct Read {
    // A copy, because the second round uses it after fetchAgenda has returned.
    GoogleGet get;
    AgendaBases bases;
    qint64 nowMs = 0;
    // The first two bound the events request, the second also gives the day key for filtering
    // tasks, and the third goes into the tasks request.
    std::array<qint64, 3> starts{};
    QPointer<QObject> context;
    std::function<void(const Result<Agenda>&)> done;
    // Set by the first failure or by the finish, so a late answer cannot call `done` a second
    // time.
    bool over = false;
    int waiting = 0;
    std::optional<QList<AgendaEvent>> events;
    std::optional<QStringList> listIds;
    // One slot per list, in the order of listIds, so the order of the answers does not change the
    // order of the tasks.
    QList<std::optional<QList<AgendaTask>>> listTasks;

    void fail(const QString& error) {
        if (over)
            return;
        over = true;
        if (context)
            done(Failure{error});
    }
};

void finishRead(const std::shared_ptr<Read>& read) {
    if (read->over)
        return;
    read->over = true;
    QList<AgendaTask> tasks;
    // Every slot is filled by now, since an answer counts down only after its tasks were read.
    for (const auto& list : read->listTasks)
        tasks += *list;
    const Agenda agenda = keptAgenda(*read->events,
                                     tasksDueByTomorrow(std::move(tasks), dayKey(read->starts[1])),
                                     read->nowMs);
    if (read->context)
        read->done(agenda);
}

void readTasksOfLists(const std::shared_ptr<Read>& read) {
    const QStringList ids = *read->listIds;
    read->listTasks = QList<std::optional<QList<AgendaTask>>>(ids.size());
    // Set before the first request, so that an answer delivered during the call to `get` already
    // finds the full count.
    read->waiting = static_cast<int>(ids.size());
    // Without lists no answer would ever bring the count to 0, so the read finishes here with the
    // events alone.
    if (ids.isEmpty()) {
        finishRead(read);
        return;
    }
    for (qsizetype i = 0; i < ids.size(); ++i) {
        read->get(tasksUrl(read->bases.tasks, ids[i], read->starts[2]),
                  [read, i](const Result<QString>& body) {
                      if (body.isError())
                          return read->fail(body.error());
                      read->listTasks[i] = readTasks(body.value().toUtf8());
                      if (!read->listTasks[i])
                          return read->fail(kUnreadable);
                      if (--read->waiting == 0)
                          finishRead(read);
                  });
    }
}

}  // namespace

void fetchAgenda(const GoogleGet& get, const AgendaBases& bases, qint64 nowMs, QObject* context,
                 std::function<void(const Result<Agenda>& result)> done) {
    auto read = std::make_shared<Read>();
    read->get = get;
    read->bases = bases;
    read->nowMs = nowMs;
    read->starts = dayStarts(nowMs);
    read->context = context;
    read->done = std::move(done);
    read->waiting = 2;
    // The two answers may come in either order; the second one starts the next round. A failed
    // answer returns before it gets here.
    auto bothIn = [read] {
        if (--read->waiting == 0)
            readTasksOfLists(read);
    };
    get(eventsUrl(bases.calendar, read->starts[0], read->starts[1]),
        [read, bothIn](const Result<QString>& body) {
            if (body.isError())
                return read->fail(body.error());
            read->events = readEvents(body.value().toUtf8());
            if (!read->events)
                return read->fail(kUnreadable);
            bothIn();
        });
    get(taskListsUrl(bases.tasks), [read, bothIn](const Result<QString>& body) {
        if (body.isError())
            return read->fail(body.error());
        read->listIds = readTaskListIds(body.value().toUtf8());
        if (!read->listIds)
            return read->fail(kUnreadable);
        bothIn();
    });
}
