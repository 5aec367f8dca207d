/*
 * Keeps the XP and today's stats as last read, and works out when the avatar in use changes stage.
 * Acts that earn XP go through withEvolutionCheck: write the event, reread the totals, let apply
 * compare stages and signal, then answer the caller. Plain refreshes share that reread but report
 * no evolution, and a change of avatar sets the stage itself before calling apply. Callers'
 * callbacks are wrapped by toCaller, which logs failures and drops answers nobody waits for.
 */
#include "progress.h"

#include "ledger_store.h"
#include "local_database.h"
#include "stage_for_xp.h"
#include "xp_rules.h"

#include <QLoggingCategory>
#include <QPointer>

#include <memory>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcProgress, "chispin.progress", QtInfoMsg)

struct Totals {
    qint64 total = 0;
    TodayStats today;
};

// Reads the XP total and today's stats as one: both queries wait in the database's queue side by
// side, so no write lands between them.
void readTotals(LocalDatabase& database, QObject* context,
                std::function<void(const DbResult<Totals>&)> done) {
    // Both callbacks hold this slot: the first fills it, the second reads it. It starts empty, so
    // the second must not run before the first.
    auto total = std::make_shared<std::optional<DbResult<qint64>>>();
    database.totalXp(context, [total](const DbResult<qint64>& answer) { *total = answer; });
    // Answers come in the order the queries were given: the total is in when this one comes.
    database.todayXpByKind(
        context, [total, done = std::move(done)](const DbResult<QList<XpKindTotals>>& kinds) {
            const DbResult<qint64>& sum = **total;
            if (sum.isError())
                return done(DbResult<Totals>::failureOf(sum));
            if (kinds.isError())
                return done(DbResult<Totals>::failureOf(kinds));
            done(DbResult<Totals>::success({sum.value(), todayStatsFrom(kinds.value())}));
        });
}

}  // namespace

Progress::Progress(LocalDatabase& database, SettingsStore& settings, QObject* parent)
    : QObject(parent), m_database(database), m_settings(settings) {}

void Progress::refreshProgress(QObject* context, DbCallback<qint64> answer) {
    refresh(false, toCaller(context, std::move(answer)));
}

void Progress::todayStats(QObject* context, DbCallback<TodayStats> answer) {
    readTodayStats(toCaller(context, std::move(answer)));
}

void Progress::recordGlass(QObject* context, DbCallback<qint64> answer) {
    withEvolutionCheck([this](DbCallback<qint64> done) { addWater(std::move(done)); }, context,
                       std::move(answer));
}

void Progress::recordFocusBlock(qint64 minutes, QObject* context, DbCallback<qint64> answer,
                                std::optional<qint64> endedAtMs) {
    withEvolutionCheck(
        [this, minutes, endedAtMs](DbCallback<qint64> done) {
            addFocus(minutes, endedAtMs, std::move(done));
        },
        context, std::move(answer));
}

void Progress::avatarXp(const std::optional<QString>& key, QObject* context,
                        DbCallback<qint64> answer) {
    // The query's context is `this`, since the lambda uses m_settings; the caller's own context is
    // checked inside `reply`.
    m_database.totalXp(this, [this, key, reply = toCaller(context, std::move(answer))](
                                 const DbResult<qint64>& total) {
        if (total.isError())
            return reply(DbResult<qint64>::failureOf(total));
        const qint64 t = total.value();
        reply(DbResult<qint64>::success(::avatarXp(loadLedger(m_settings, t), t, key)));
    });
}

void Progress::switchAvatar(const QString& key, QObject* context, DbCallback<Nothing> answer) {
    m_database.totalXp(this, [this, key, reply = toCaller(context, std::move(answer))](
                                 const DbResult<qint64>& total) {
        if (total.isError())
            return reply(DbResult<Nothing>::failureOf(total));
        const qint64 t = total.value();
        const XpLedger ledger = loadLedger(m_settings, t);
        if (ledger.active != key) {
            const XpLedger switched = switchedLedger(ledger, t, key);
            // Stored before any member changes, so a refusal leaves xp() and the stage as they
            // were.
            if (!storeLedger(m_settings, switched))
                return reply(DbResult<Nothing>::failure(
                    QStringLiteral("the XP ledger was not stored; %1 stays active")
                        .arg(ledger.active)));
            const qint64 xp = ::avatarXp(switched, t);
            // Set by hand, because apply leaves a known stage alone when nothing was earned. With
            // the former avatar's stage still here, the next glass could report an evolution from
            // one avatar's stage to the other's.
            m_stage = stageForXp(xp).species;
            // Today's stats do not depend on the avatar. If both avatars have 120 XP, nothing
            // differs and progressChanged is not emitted.
            apply(xp, m_today, false);
        }
        reply(DbResult<Nothing>::success({}));
    });
}

// The extra read only has to be queued first: answers come in order, so apply learns the stage
// from before the act. If that read fails, the act's own reread sets the first stage and reports
// no evolution.
void Progress::withEvolutionCheck(Earning earn, QObject* context, DbCallback<qint64> answer) {
    // With no stage known yet, read it ahead of the act's own write.
    if (!m_stage)
        refresh(false, [](const DbResult<qint64>&) {});
    earn([this, reply = toCaller(context, std::move(answer))](const DbResult<qint64>& earned) {
        if (earned.isError())
            return reply(earned);
        // The XP is written: it is the answer even when the reread fails, and the evolution then
        // shows after the next act.
        refresh(true, [reply, earned](const DbResult<qint64>&) { reply(earned); });
    });
}

void Progress::addWater(DbCallback<qint64> done) {
    m_database.addWater(this, std::move(done));
}

void Progress::addFocus(qint64 minutes, std::optional<qint64> endedAtMs, DbCallback<qint64> done) {
    Q_ASSERT(minutes >= 0);
    const qint64 xp = focusXp(minutes);
    m_database.addXpEvent(
        QStringLiteral("focus"), xp, minutes, this,
        [xp, done = std::move(done)](const DbResult<Nothing>& written) {
            // The database answers only that it wrote, so the captured XP is passed on: the amount
            // earned, not the new total. A block of 25 minutes answers 25.
            done(written.isError() ? DbResult<qint64>::failureOf(written)
                                   : DbResult<qint64>::success(xp));
        },
        endedAtMs);
}

void Progress::readTodayStats(DbCallback<TodayStats> done) {
    m_database.todayXpByKind(
        this, [done = std::move(done)](const DbResult<QList<XpKindTotals>>& kinds) {
            done(kinds.isError() ? DbResult<TodayStats>::failureOf(kinds)
                                 : DbResult<TodayStats>::success(todayStatsFrom(kinds.value())));
        });
}

void Progress::refresh(bool afterEarning, DbCallback<qint64> done) {
    readTotals(m_database, this,
               [this, afterEarning, done = std::move(done)](const DbResult<Totals>& read) {
                   if (read.isError()) {
                       // Logged here because withEvolutionCheck passes callbacks that ignore this
                       // error. After refreshProgress, toCaller brings the same text again and
                       // noteFailure skips it.
                       noteFailure(read.error());
                       return done(DbResult<qint64>::failureOf(read));
                   }
                   const Totals& totals = read.value();
                   const qint64 xp = ::avatarXp(loadLedger(m_settings, totals.total), totals.total);
                   apply(xp, totals.today, afterEarning);
                   done(DbResult<qint64>::success(xp));
               });
}

void Progress::apply(qint64 xp, const TodayStats& today, bool afterEarning) {
    const bool changed = xp != m_xp || today != m_today;
    m_xp = xp;
    m_today = today;
    const QString stage = stageForXp(xp).species;
    std::optional<QString> from;
    // A plain refresh that finds another stage leaves m_stage alone. Say it holds A and a refresh
    // reads B just after an act was written: xp() moves on now, and the act's own check still
    // compares A with B and emits evolved.
    if (!m_stage)
        m_stage = stage;
    else if (afterEarning && *m_stage != stage)
        from = std::exchange(*m_stage, stage);
    if (changed)
        emit progressChanged();
    // This can come without progressChanged, when an earlier refresh had already taken in the new
    // XP.
    if (from)
        emit evolved(*from, stage);
}

template <typename T>
DbCallback<T> Progress::toCaller(QObject* context, DbCallback<T> answer) {
    return [this, guard = QPointer<QObject>(context),
            answer = std::move(answer)](const DbResult<T>& result) {
        // Placed ahead of the guard, so a failure is logged even when the caller is gone.
        if (result.isError())
            noteFailure(result.error());
        if (guard && answer)
            answer(result);
    };
}

// Only the latest error text is remembered: errors A, A, B, A are logged as A, B, A.
void Progress::noteFailure(const QString& error) {
    if (error == m_loggedError)
        return;
    m_loggedError = error;
    qCWarning(lcProgress).noquote() << "XP could not be read or written:" << error;
}
