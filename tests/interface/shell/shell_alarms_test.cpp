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
    for (const auto& c : cases)
        m_shell.setAlarm(eventAlarmId(u"x"_s), alarmDelayUntil(c.due, c.now));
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
