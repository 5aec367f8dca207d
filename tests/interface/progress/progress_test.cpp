/*
 * Runs the companion's progress against a real database and settings file, under a clock the tests
 * move by hand. The XP total comes from events in the database, while a ledger in the settings
 * tells how much of it belongs to the avatar in use. The fixture builds a fresh set of objects on
 * a folder, sends acts to them and waits for the asynchronous answers, so a test can read the
 * totals straight afterwards. Evolutions are gathered from a signal from each start on, which lets
 * the tests check how often and between which stages they are reported.
 */
#include "companion/progress.h"
#include "avatar/avatar_store.h"
#include "companion/ledger_store.h"
#include "companion/local_database.h"
#include "companion/sqlite_connection.h"
#include "database_rig.h"
#include "log_capture.h"
#include "manual_clock.h"
#include "printers.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// 9 March 2025, 22:00 local time.
const qint64 kNight = QDateTime(QDate(2025, 3, 9), QTime(22, 0)).toMSecsSinceEpoch();
constexpr qint64 kMinute = 60'000;
constexpr qint64 kDay = 24 * 60 * kMinute;

const QString kFantel = u"fantel"_s;
const QString kLuna = u"avatar:luna"_s;

using Evolution = std::pair<QString, QString>;
using Act = std::function<void(Progress&, QObject*, DbCallback<qint64>)>;

// Acts share one signature so that `together` can mix them in a list. A glass or focus block
// answers with the XP it earned, a refresh with the whole XP of the avatar in use.
const Act kGlass = [](Progress& p, QObject* c, DbCallback<qint64> cb) { p.recordGlass(c, cb); };
const Act kRefresh = [](Progress& p, QObject* c, DbCallback<qint64> cb) {
    p.refreshProgress(c, cb);
};
Act focusOf(qint64 minutes) {
    return [minutes](Progress& p, QObject* c, DbCallback<qint64> cb) {
        p.recordFocusBlock(minutes, c, cb);
    };
}

// The companion's progress over a real database file and settings file, in a folder of its own.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override { start(u"first"_s); }

    // A fresh start of the program on the files in `folder`.
    void start(const QString& folder, qsizetype room = SettingsStore::kDefaultRoom) {
        // `Progress` is built on references to the database and the settings, so it has to go
        // before either of them is replaced.
        m_progress.reset();
        m_db.reset();
        m_settings.reset();
        m_folder = m_dir.filePath(folder);
        QDir().mkpath(m_folder);
        m_settings = std::make_unique<SettingsStore>(m_folder + u"/settings.json"_s, room);
        m_db = std::make_unique<LocalDatabase>(dbPath(), m_clock);
        m_progress = std::make_unique<Progress>(*m_db, *m_settings);
        m_evolutions.clear();
        // The progress object is also the context of the connection, so the connection ends with
        // it and a later `start` never records an evolution twice.
        QObject::connect(m_progress.get(), &Progress::evolved, m_progress.get(),
                         [this](const QString& from, const QString& to) {
                             m_evolutions.append({from, to});
                         });
    }
    QString dbPath() const { return m_folder + u"/asistente.db"_s; }

    Progress& progress() { return *m_progress; }
    SettingsStore& settings() { return *m_settings; }

    // Each of these waits for the answer and fails the test on an error.
    qint64 run(const Act& act) {
        return valueOf(answerOf<qint64>([&](QObject* c, auto cb) { act(progress(), c, cb); }));
    }
    qint64 glass() { return run(kGlass); }
    qint64 focus(qint64 minutes) { return run(focusOf(minutes)); }
    qint64 refresh() { return run(kRefresh); }
    // Without a key the answer is for the avatar in use.
    qint64 xpOf(const std::optional<QString>& key) {
        return valueOf(
            answerOf<qint64>([&](QObject* c, auto cb) { progress().avatarXp(key, c, cb); }));
    }
    void switchTo(const QString& key) {
        valueOf(
            answerOf<Nothing>([&](QObject* c, auto cb) { progress().switchAvatar(key, c, cb); }));
    }

    // Starts every act at once and waits for all their answers, in the order they came.
    QList<qint64> together(const QList<Act>& acts) {
        // An answer that is an error is still appended, as 0, after failing the test. The wait
        // therefore ends as soon as all acts have answered, and its 10 seconds run out only when
        // an answer is missing.
        QList<qint64> answers;
        QObject context;
        for (const Act& act : acts)
            act(progress(), &context,
                [&](const DbResult<qint64>& result) { answers.append(valueOf(result)); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.size() == acts.size(); }, 10'000))
            << "every act answers";
        return answers;
    }

    // XP earned on an earlier day, written as the program did then.
    void earnedBefore(qint64 xp) {
        // The event takes its day from the clock, so going back 24 hours from 22:00 dates it to
        // the day before, even where a clock change shifts the hour. It counts towards the total
        // but not towards today. Writing through `m_db` also bypasses `Progress`, which has then
        // neither read the total nor made a ledger.
        m_clock.advance(-kDay);
        valueOf(answerOf<Nothing>(
            [&](QObject* c, auto cb) { m_db->addXpEvent(u"focus"_s, xp, xp, c, cb); }));
        m_clock.advance(kDay);
    }

    QJsonValue storedLedger() { return settings().readSetting(SettingKeys::xpLedger); }

    template <typename T>
    static T valueOf(const DbResult<T>& result) {
        EXPECT_FALSE(result.isError()) << result.error().toStdString();
        // A failed expectation does not stop the test, so an error gives a default value here
        // instead of reading a result that has none.
        return result.isError() ? T() : result.value();
    }

    QTemporaryDir m_dir;
    // Starting at 22:00 leaves two hours until midnight. `start` does not reset the clock, so time
    // moved in one run carries over to the next.
    ManualClock m_clock{kNight};
    QString m_folder;
    // Members are destroyed in reverse order, so `m_progress` goes first, then the database, then
    // the settings, as in `start`.
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<LocalDatabase> m_db;
    std::unique_ptr<Progress> m_progress;
    QList<Evolution> m_evolutions;
};

QJsonObject ledgerJson(const QString& active, qint64 baseline, const QJsonObject& earned) {
    return {{u"active"_s, active}, {u"baseline"_s, baseline}, {u"earned"_s, earned}};
}

// Nine glasses five minutes apart take the clock from 22:00 to 22:45. The first eight earn 10 XP
// each and the ninth earns 0, which gives 80 XP for nine glasses.
TEST_F(ProgressTest, EightGlassesADayEarnXpAndTheCountStartsAgainAtMidnight) {
    QList<qint64> earned;
    for (int i = 0; i < 9; ++i) {
        earned.append(glass());
        m_clock.advance(5 * kMinute);
    }
    EXPECT_EQ(earned, (QList<qint64>{10, 10, 10, 10, 10, 10, 10, 10, 0}));
    EXPECT_EQ(progress().today(), (TodayStats{9, 0, 80})) << "the glass past the cap still counts";
    EXPECT_EQ(progress().xp(), 80);

    m_clock.advance(75 * kMinute);  // 00:00 the next day
    EXPECT_EQ(glass(), 10);
    EXPECT_EQ(progress().today(), (TodayStats{1, 0, 10}));
    EXPECT_EQ(progress().xp(), 90);

    // A second connection reads the rows from the file itself, so the check does not depend on
    // what `Progress` holds in memory.
    SqliteConnection file;
    ASSERT_FALSE(file.open(dbPath()).isError());
    const auto rows = file.select(u"SELECT kind, amount, detail, day FROM xp_events ORDER BY id"_s);
    ASSERT_FALSE(rows.isError());
    ASSERT_EQ(rows.value().size(), 10);
    // Index 8 is the ninth glass: it is stored with amount 0 rather than left out, which is how
    // the day's count can reach 9 while its XP stays at 80.
    const SqlRow& capped = rows.value()[8];
    EXPECT_EQ(capped.value(u"kind"_s), u"water"_s);
    EXPECT_EQ(capped.value(u"amount"_s), qint64{0});
    EXPECT_TRUE(capped.value(u"detail"_s).isNull());
    EXPECT_EQ(capped.value(u"day"_s), u"2025-03-09"_s);
    EXPECT_EQ(rows.value()[9].value(u"day"_s), u"2025-03-10"_s);
}

TEST_F(ProgressTest, GlassesLoggedAtOnceNeverPassTheCapTogether) {
    for (int i = 0; i < 6; ++i)
        glass();
    // Six glasses are already logged, so only two of these three may earn XP. If each act checked
    // the cap before the others were stored, all three would see six glasses and earn 10.
    EXPECT_EQ(together({kGlass, kGlass, kGlass}), (QList<qint64>{10, 10, 0}));
    EXPECT_EQ(progress().today(), (TodayStats{9, 0, 80}));
}

// The 50 XP of the day before count in the total only: today has 25 + 5 + 10 = 40 XP, and the
// total is 90. Two hours later it is midnight, and a refresh alone is enough to empty today's
// figures.
TEST_F(ProgressTest, FocusBlocksEarnAMinuteEachAndTodayAddsUpEveryAct) {
    earnedBefore(50);
    EXPECT_EQ(focus(25), 25);
    EXPECT_EQ(glass(), 10);
    EXPECT_EQ(focus(5), 5);
    EXPECT_EQ(progress().today(), (TodayStats{1, 30, 40}));
    EXPECT_EQ(progress().xp(), 90);

    m_clock.advance(2 * 60 * kMinute);
    EXPECT_EQ(refresh(), 90);
    EXPECT_EQ(progress().today(), TodayStats{}) << "a new day starts from nothing";
}

// All XP earned before the ledger existed stays with the built-in mascot; a custom avatar already
// in use starts from 0.
TEST_F(ProgressTest, TheFirstReadMakesTheLedgerFromTheXpSoFar) {
    const struct {
        const char* what;
        bool customAvatar;
        qint64 xp;
        QJsonObject ledger;
    } cases[] = {
        {"built-in mascot", false, 250, ledgerJson(kFantel, 0, {})},
        {"custom avatar in use", true, 0, ledgerJson(kLuna, 250, {{kFantel, 250}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(QString::fromUtf8(c.what));
        earnedBefore(250);
        if (c.customAvatar) {
            CustomAvatar luna{u"Luna"_s, false, {}, {}};
            // One stage with a base image makes this an avatar in use; its name gives the key in
            // `kLuna`.
            luna.stages.insert(kFantel, {u"data:image/webp;base64,UklGRg=="_s, {}, {}, {}});
            ASSERT_TRUE(saveCustomAvatar(settings(), luna));
        }
        // The ledger must not exist yet, or the refresh below would read one instead of making it.
        ASSERT_TRUE(storedLedger().isNull());

        EXPECT_EQ(refresh(), c.xp);
        EXPECT_EQ(storedLedger(), c.ledger);
        EXPECT_EQ(xpOf(kFantel), 250);

        EXPECT_EQ(glass(), 10);
        EXPECT_EQ(progress().xp(), c.xp + 10) << "new XP goes to the avatar in use";
        // The XP of the avatar in use is the total minus `baseline`, so it grows with each event
        // while the stored record stays the same. With the custom avatar, a glass takes the total
        // to 260, and 260 - 250 gives 10.
        EXPECT_EQ(storedLedger(), c.ledger) << "earning XP leaves the ledger as it is";
    }
}

// Every switch stores what the old avatar has earned and picks a new `baseline`, so that the total
// minus `baseline` is the new avatar's own XP. Since the total itself never drops, XP can neither
// be lost nor counted for two avatars.
TEST_F(ProgressTest, ANewAvatarStartsFromZeroAndEveryAvatarKeepsItsOwnXp) {
    earnedBefore(250);
    EXPECT_EQ(refresh(), 250);
    EXPECT_TRUE(isNewAvatar(settings(), kLuna));
    QSignalSpy changed(&progress(), &Progress::progressChanged);

    switchTo(kLuna);
    EXPECT_EQ(progress().xp(), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(isNewAvatar(settings(), kLuna));
    EXPECT_FALSE(isNewAvatar(settings(), kFantel));
    EXPECT_EQ(focus(30), 30);
    EXPECT_EQ(progress().xp(), 30);
    EXPECT_EQ(xpOf(kFantel), 250);

    switchTo(kFantel);
    EXPECT_EQ(progress().xp(), 250);
    EXPECT_EQ(xpOf(kLuna), 30);
    EXPECT_EQ(glass(), 10);
    EXPECT_EQ(progress().xp(), 260);

    switchTo(kLuna);
    // Switching to the avatar already in use must change nothing; treating it as new would put its
    // XP back to 0.
    switchTo(kLuna);
    EXPECT_EQ(progress().xp(), 30) << "an avatar taken again resumes at its own XP";
    // The total is 250 + 30 + 10 = 290 and Luna had 30, so `baseline` is 290 - 30 = 260. Only
    // avatars not in use have an entry in `earned`, so Luna's is gone while she is active.
    EXPECT_EQ(storedLedger(), ledgerJson(kLuna, 260, {{kFantel, 260}}));
    EXPECT_EQ(progress().today(), (TodayStats{1, 30, 40})) << "today counts every avatar";
    EXPECT_EQ(m_evolutions, QList<Evolution>()) << "a change of avatar is no evolution";
}

TEST_F(ProgressTest, ASwitchTheSettingsStoreRefusesLeavesTheAvatarAsItWas) {
    // Room for the first ledger, not for one with an entry in `earned`.
    start(u"small"_s, 60);
    earnedBefore(250);
    EXPECT_EQ(refresh(), 250);
    // `switchTo` would fail the test on an error, and here the error is the expected answer.
    const auto switched =
        answerOf<Nothing>([&](QObject* c, auto cb) { progress().switchAvatar(kLuna, c, cb); });
    EXPECT_TRUE(switched.isError());
    EXPECT_EQ(progress().xp(), 250);
    // The XP in memory, the answer to a new query and the stored ledger must all still agree on
    // the old avatar; a switch applied before its write succeeded would break the first two.
    EXPECT_EQ(xpOf(std::nullopt), 250);
    EXPECT_EQ(storedLedger(), ledgerJson(kFantel, 0, {}));
}

// The stage an evolution starts from is the one the mascot shows: found by the first read, or
// reached by the latest evolution. Acts in flight together, a refresh landing between an act and
// its check, or an act made before the first read answered report each change once.
TEST_F(ProgressTest, CrossingAThresholdEvolvesOnceBeforeTheActAnswers) {
    // Thresholds lie at 100 and 300 XP. From 95, one glass gives 105 and crosses the first, and a
    // second gives 115 without crossing another. From 290, a 30-minute block gives 320 and crosses
    // the second.
    const Evolution toUmbrel{kFantel, u"umbrel"_s};
    const Evolution toNocten{u"umbrel"_s, u"nocten"_s};
    const struct {
        const char* what;
        qint64 before;
        bool readFirst;
        QList<QList<Act>> steps;
        qint64 xp;
        Evolution evolution;
    } cases[] = {
        {"glass after glass", 95, true, {{kGlass}, {kGlass}}, 115, toUmbrel},
        {"two glasses at once", 95, true, {{kGlass, kGlass}}, 115, toUmbrel},
        {"a refresh between the act and its check",
         95,
         true,
         {{focusOf(10), kRefresh}},
         105,
         toUmbrel},
        {"a focus block before any read", 290, false, {{focusOf(30)}}, 320, toNocten},
        {"a focus block beside the start-up read",
         290,
         false,
         {{kRefresh, focusOf(30)}},
         320,
         toNocten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(QString::fromUtf8(c.what));
        earnedBefore(c.before);
        // Where the first read is left out, the starting stage has to come from the XP before the
        // act: 290 is `umbrel`, so the evolution must not start from `fantel`.
        if (c.readFirst)
            refresh();
        // Acts within a step are in flight together, while the next step starts only after all of
        // them have answered.
        for (const QList<Act>& step : c.steps)
            together(step);
        EXPECT_EQ(progress().xp(), c.xp);
        EXPECT_EQ(m_evolutions, QList<Evolution>{c.evolution});
    }

    start(u"order"_s);
    earnedBefore(95);
    refresh();
    qsizetype seenByTheAnswer = -1;
    answerOf<qint64>([&](QObject* c, DbCallback<qint64> cb) {
        // `cb` is captured by copy because the outer lambda returns before the answer comes. The
        // count is taken before `cb` runs, since that call ends the wait.
        progress().recordGlass(c, [&, cb](const DbResult<qint64>& earned) {
            seenByTheAnswer = m_evolutions.size();
            cb(earned);
        });
    });
    EXPECT_EQ(seenByTheAnswer, 1) << "the evolution is reported before the act answers";
}

TEST_F(ProgressTest, WithoutADatabaseProgressStaysAtZeroAndSaysWhyOnce) {
    // `SetUp` has already built the database object, but the file is first opened by a request, so
    // a folder put at its path now still makes every request fail.
    ASSERT_TRUE(QDir().mkpath(dbPath()));  // a folder where the file should be
    // The capture has to be in place before the first request, as the warning is logged only once.
    LogCapture log;
    QSignalSpy changed(&progress(), &Progress::progressChanged);
    const QString errors[] = {
        answerOf<qint64>([&](QObject* c, auto cb) { progress().refreshProgress(c, cb); }).error(),
        answerOf<qint64>([&](QObject* c, auto cb) { progress().recordGlass(c, cb); }).error(),
        answerOf<qint64>([&](QObject* c, auto cb) {
            progress().recordFocusBlock(30, c, cb);
        }).error(),
        answerOf<qint64>([&](QObject* c, auto cb) { progress().avatarXp(kLuna, c, cb); }).error(),
        answerOf<Nothing>([&](QObject* c, auto cb) {
            progress().switchAvatar(kLuna, c, cb);
        }).error(),
        answerOf<TodayStats>([&](QObject* c, auto cb) { progress().todayStats(c, cb); }).error(),
    };
    for (const QString& error : errors)
        EXPECT_TRUE(error.contains(u"unable to open database file"_s)) << error.toStdString();
    EXPECT_EQ(progress().xp(), 0);
    EXPECT_EQ(progress().today(), TodayStats{});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_evolutions, QList<Evolution>());
    EXPECT_TRUE(storedLedger().isNull()) << "no ledger is made without the XP total";

    const QStringList said = log.warnings().filter(u"chispin.progress"_s);
    ASSERT_EQ(said.size(), 1) << log.warnings().join(u'\n').toStdString();
    // All six calls return the error to their caller, but only the first one reaches the log.
    EXPECT_TRUE(said[0].contains(errors[0]));
}

}  // namespace
