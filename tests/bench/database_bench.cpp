#include "clock.h"
#include "companion/local_database.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// One operation from the call to its answer on the calling thread: hand-over to the database
// thread, the SQL, and the answer's way back through the event loop.
template <typename T, typename Operation>
void roundTrip(benchmark::State& state, Operation operation) {
    QTemporaryDir dir;
    LocalDatabase db(dir.filePath(QStringLiteral("asistente.db")), SystemClock::shared());
    QEventLoop loop;
    bool failed = false;
    const auto answer = [&](const DbResult<T>& result) {
        failed = failed || result.isError();
        loop.quit();
    };
    // The first operation opens the file and creates the schema; that is not measured.
    db.openDatabase(&loop, [&](const DbResult<Nothing>&) { loop.quit(); });
    loop.exec();
    for (auto _ : state) {
        operation(db, &loop, answer);
        loop.exec();
    }
    if (failed)
        state.SkipWithError("an operation failed");
}

// A read: the total of the XP log.
void BM_DatabaseReadRoundTrip(benchmark::State& state) {
    roundTrip<qint64>(state, [](LocalDatabase& db, QObject* context, DbCallback<qint64> answer) {
        db.totalXp(context, std::move(answer));
    });
}
BENCHMARK(BM_DatabaseReadRoundTrip)->Unit(benchmark::kMicrosecond);

// A write: one XP event, synced to disk before it answers.
void BM_DatabaseWriteRoundTrip(benchmark::State& state) {
    roundTrip<Nothing>(state, [](LocalDatabase& db, QObject* context, DbCallback<Nothing> answer) {
        db.addXpEvent(QStringLiteral("water"), 10, std::nullopt, context, std::move(answer));
    });
}
BENCHMARK(BM_DatabaseWriteRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
