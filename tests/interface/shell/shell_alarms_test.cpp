/*
 * Checks how a fired alarm id finds its handler, which delay the host is given for a due time, and
 * how the always-on-top choice keeps up with the host. The routing tests call dispatch directly
 * and read what the handlers left behind. The delay test goes through the host client and the
 * command bridge into the fixture's lists. The last test sends host reports in through the bridge,
 * then looks at the choice, its signal and the stored setting.
 */
#include "shell_fixture.h"

#include "shell/core/alarm_routes.h"
#include "shell/core/always_on_top_choice.h"

#include <QFileInfo>

#include <limits>

namespace {

using namespace Qt::Literals::StringLiterals;

class ShellAlarmsTest : public ShellFixture {
protected:
    AlarmRoutes m_routes;
};

TEST_F(ShellAlarmsTest, FiredAlarmsReachTheirRoutinesAndOtherIdsAreIgnored) {
    // Before any routine registers, an alarm does nothing.
    m_routes.dispatch(u"water"_s);

    QStringList calls;
    for (const RoutineAlarm alarm :
         {RoutineAlarm::Water, RoutineAlarm::Focus, RoutineAlarm::Agenda, RoutineAlarm::Notes})
        m_routes.setHandler(alarm, [&calls, alarm] { calls.append(alarmId(alarm)); });
    // The event handler gets what follows the first colon, so "event:a:b" arrives as "a:b".
    m_routes.setEventHandler([&calls](const QString& id) { calls.append(u"event "_s + id); });

    const struct {
        QString fired;
        QString routed;
    } cases[] = {
        {u"water"_s, u"water"_s},
        {u"focus"_s, u"focus"_s},
        {u"agenda"_s, u"agenda"_s},
        {u"notes"_s, u"notes"_s},
        {u"event:abc"_s, u"event abc"_s},
        {u"event:a:b"_s, u"event a:b"_s},
        {u"Water"_s, {}},
        {u"water "_s, {}},
        {u"events:abc"_s, {}},
        {u""_s, {}},
    };
    for (const auto& c : cases) {
        calls.clear();
        m_routes.dispatch(c.fired);
        // An empty routed text expects no call at all. Ids match exactly: a capital, a trailing
        // space or "events:" reaches neither kind of handler.
        EXPECT_EQ(calls, c.routed.isEmpty() ? QStringList() : QStringList{c.routed})
            << c.fired.toStdString();
    }
}

TEST_F(ShellAlarmsTest, AHandlerMayArmItsOwnAlarmAgainWhileItRuns) {
    // The handler replaces itself while it runs, so dispatch must not depend on the stored
    // function staying in place during the call. The second dispatch finds an empty handler, which
    // leaves one armed alarm.
    m_routes.setHandler(RoutineAlarm::Water, [this] {
        m_host.setAlarm(alarmId(RoutineAlarm::Water), 30'000);
        m_routes.setHandler(RoutineAlarm::Water, {});
    });
    m_routes.dispatch(u"water"_s);
    m_routes.dispatch(u"water"_s);
    EXPECT_EQ(m_armed, QList<ArmedAlarm>({{u"water"_s, 30'000}}));
}

TEST_F(ShellAlarmsTest, DelaysReachTheHostExactlyAndATimePassedArmsAtOnce) {
    const struct {
        qint64 due;
        qint64 now;
        quint64 sent;
    } cases[] = {
        {3'600'000, 0, 3'600'000},
        {1'001, 1'000, 1},
        {1'000, 1'000, 0},
        {999, 1'000, 0},
        {std::numeric_limits<qint64>::min(), 0, 0},
        // Beyond what a JSON double holds exactly.
        {(qint64(1) << 53) + 1, 0, (quint64(1) << 53) + 1},
        {std::numeric_limits<qint64>::max(), 0, quint64(std::numeric_limits<qint64>::max())},
    };
    // The cases share one id, but the fixture appends each call, so entry i belongs to case i. A
    // due time already past is sent as 0: 999 - 1'000 would be -1, which an unsigned delay can't
    // hold.
    for (const auto& c : cases)
        m_host.setAlarm(eventAlarmId(u"x"_s), alarmDelayUntil(c.due, c.now));
    ASSERT_EQ(m_armed.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(m_armed[qsizetype(i)], (ArmedAlarm{u"event:x"_s, cases[i].sent})) << i;

    m_host.cancelAlarm(u"focus"_s);
    EXPECT_EQ(m_cancelled, QStringList{u"focus"_s});
}

TEST_F(ShellAlarmsTest, AlwaysOnTopFollowsTheHostAndStoresOnlyAChange) {
    AlwaysOnTopChoice choice{m_host, m_settings};
    EXPECT_TRUE(choice.enabled());
    QList<bool> announced;
    QObject::connect(&choice, &AlwaysOnTopChoice::changed, &choice,
                     [&announced](bool enabled) { announced.append(enabled); });
    // The host reports its window at every start: the same value rewrites nothing.
    m_bridge.alwaysOnTopChanged(true);
    // The temporary directory starts without a settings file, so its absence proves that nothing
    // was written.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(u"settings.json"_s)));
    EXPECT_TRUE(announced.isEmpty());

    m_bridge.alwaysOnTopChanged(false);
    // The repeated report must not announce a second change.
    m_bridge.alwaysOnTopChanged(false);
    EXPECT_FALSE(choice.enabled());
    EXPECT_EQ(announced, QList<bool>{false});
    EXPECT_EQ(m_settings.readSetting(SettingKeys::alwaysOnTop), QJsonValue(false));

    // A later start begins from what was stored.
    AlwaysOnTopChoice next{m_host, m_settings};
    EXPECT_FALSE(next.enabled());
}

}  // namespace
