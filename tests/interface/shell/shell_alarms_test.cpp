#include "shell_fixture.h"

#include <limits>

namespace {

using namespace Qt::Literals::StringLiterals;

class ShellAlarmsTest : public ShellFixture {};

TEST_F(ShellAlarmsTest, FiredAlarmsReachTheirRoutinesAndOtherIdsAreIgnored) {
    // Before any routine registers, an alarm does nothing.
    m_bridge.alarm(u"water"_s);

    QStringList calls;
    for (const RoutineAlarm alarm :
         {RoutineAlarm::Water, RoutineAlarm::Focus, RoutineAlarm::Agenda, RoutineAlarm::Notes})
        m_shell.setAlarmHandler(alarm, [&calls, alarm] { calls.append(alarmId(alarm)); });
    m_shell.setEventAlarmHandler([&calls](const QString& id) { calls.append(u"event "_s + id); });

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
        m_bridge.alarm(c.fired);
        EXPECT_EQ(calls, c.routed.isEmpty() ? QStringList() : QStringList{c.routed})
            << c.fired.toStdString();
    }
}

TEST_F(ShellAlarmsTest, AHandlerMayArmItsOwnAlarmAgainWhileItRuns) {
    m_shell.setAlarmHandler(RoutineAlarm::Water, [this] {
        m_shell.setAlarm(alarmId(RoutineAlarm::Water), 30'000);
        m_shell.setAlarmHandler(RoutineAlarm::Water, {});
    });
    m_shell.dispatchAlarm(u"water"_s);
    m_shell.dispatchAlarm(u"water"_s);
    EXPECT_EQ(m_armed, QList<ArmedAlarm>({{u"water"_s, 30'000}}));
}

TEST_F(ShellAlarmsTest, DelaysAreRoundedHalfUpAndNeverNegative) {
    const struct {
        double delay;
        quint64 sent;
    } cases[] = {
        {3'600'000, 3'600'000},
        {1'499.5, 1'500},
        {1'499.49, 1'499},
        {0.5, 1},
        {0.49, 0},
        {-0.5, 0},
        {-2'000, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        m_shell.setAlarm(eventAlarmId(u"x"_s), c.delay);
    ASSERT_EQ(m_armed.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(m_armed[qsizetype(i)], (ArmedAlarm{u"event:x"_s, cases[i].sent})) << i;

    m_shell.cancelAlarm(u"focus"_s);
    EXPECT_EQ(m_cancelled, QStringList{u"focus"_s});
}

TEST_F(ShellAlarmsTest, AlwaysOnTopFromTheHostIsMirroredAndStored) {
    EXPECT_TRUE(m_shell.alwaysOnTop());
    QList<bool> announced;
    QObject::connect(&m_shell, &ShellState::alwaysOnTopChanged, &m_shell,
                     [&announced](bool enabled) { announced.append(enabled); });
    m_bridge.alwaysOnTopChanged(false);
    EXPECT_FALSE(m_shell.alwaysOnTop());
    EXPECT_EQ(announced, QList<bool>{false});
    EXPECT_EQ(m_settings.readSetting(SettingKeys::alwaysOnTop), QJsonValue(false));

    // A later shell starts from what was stored.
    ShellState next{m_host, m_clock, m_window, m_settings, {}};
    EXPECT_FALSE(next.alwaysOnTop());
}

}  // namespace
