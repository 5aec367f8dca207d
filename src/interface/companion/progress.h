#pragma once

#include "db_result.h"
#include "today_stats.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class LocalDatabase;
class SettingsStore;

// The companion's progress: the XP of the avatar in use and what the user did today, read from
// the log of XP events and split between avatars by the XP ledger.
//
// Every operation answers later through its callback, on this object's thread, and not at all
// once `context` is gone; the callback may be empty. When the database cannot be used every
// operation answers its error, the XP and today's stats stay as they were (0 before any read),
// and the reason is logged once.
class Progress final : public QObject {
    Q_OBJECT
public:
    Progress(LocalDatabase& database, SettingsStore& settings, QObject* parent = nullptr);

    // The active avatar's XP as last read; 0 before the first read.
    qint64 xp() const { return m_xp; }
    // Today's stats as last read.
    TodayStats today() const { return m_today; }

    // Rereads the active avatar's XP and today's stats into xp() and today(); answers the XP.
    // The first XP read makes the ledger when none is stored. No evolution is ever reported
    // here: the stage found by the first read, or after a change of avatar, is where the mascot
    // starts.
    void refreshProgress(QObject* context, DbCallback<qint64> answer);
    // Today's stats, read now; xp() and today() are left as they are.
    void todayStats(QObject* context, DbCallback<TodayStats> answer);

    // Logs a glass of water: 10 XP while fewer than 8 glasses are logged today, else 0 (the glass
    // still counts). Answers the XP earned. Glasses are logged one after the other, so two quick
    // ones never both pass under the day's cap. While the database cannot be written the glass is
    // kept to be written later, and the answer is that failure.
    void recordGlass(QObject* context, DbCallback<qint64> answer);
    // Logs a focus block of `minutes` that ended now, or at `endedAtMs` and counted for that day;
    // answers its XP, one per minute.
    void recordFocusBlock(qint64 minutes, QObject* context, DbCallback<qint64> answer,
                          std::optional<qint64> endedAtMs = std::nullopt);

    // The XP of avatar `key`, or of the active avatar for none.
    void avatarXp(const std::optional<QString>& key, QObject* context, DbCallback<qint64> answer);
    // Makes avatar `key` the active one: the one left keeps its XP and this one resumes at its
    // own. xp() follows at once, without an evolution. Fails when the settings store refuses the
    // ledger; the previous avatar then stays active.
    void switchAvatar(const QString& key, QObject* context, DbCallback<Nothing> answer);

signals:
    // xp() or today() changed.
    void progressChanged();
    // XP earned by a glass or a focus block lifted the active avatar from stage `from` to stage
    // `to` (stage keys). Reported once per change, before the act's own answer.
    void evolved(const QString& from, const QString& to);

private:
    // An act that writes XP and answers what it earned.
    using Earning = std::function<void(DbCallback<qint64> done)>;

    void withEvolutionCheck(Earning earn, QObject* context, DbCallback<qint64> answer);
    void addWater(DbCallback<qint64> done);
    void addFocus(qint64 minutes, std::optional<qint64> endedAtMs, DbCallback<qint64> done);

    void readTodayStats(DbCallback<TodayStats> done);
    // Rereads xp() and today(); after an act, reports a change of stage.
    void refresh(bool afterEarning, DbCallback<qint64> done);
    void apply(qint64 xp, const TodayStats& today, bool afterEarning);

    // Wraps the caller's callback: logs a failure, and answers only while `context` lives.
    template <typename T>
    DbCallback<T> toCaller(QObject* context, DbCallback<T> answer);
    void noteFailure(const QString& error);

    LocalDatabase& m_database;
    SettingsStore& m_settings;
    qint64 m_xp = 0;
    TodayStats m_today;
    // The stage evolutions are counted from: the stage of the first XP read, of the avatar
    // switched to, or of the latest evolution. A refresh between an act and its own check thus
    // never hides the evolution, and two acts in flight report it once.
    std::optional<QString> m_stage;
    QString m_loggedError;
};
