#include "shell/core/standing_still_trim.h"
#include "shell_fixture.h"

namespace {

class StandingStillTrimTest : public ShellFixture {
protected:
    int m_trims = 0;
    StandingStillTrim m_trim{m_shell, m_clock, [this] { ++m_trims; }};
    static constexpr qint64 kQuiet = StandingStillTrim::kQuietMs;
};

TEST_F(StandingStillTrimTest, GivesMemoryBackOnlyAfterTheMascotStoodAloneForAWhile) {
    m_trim.start();
    m_clock.advance(kQuiet - 1);
    EXPECT_EQ(m_trims, 0);
    m_clock.advance(1);
    EXPECT_EQ(m_trims, 1) << "the start-up's work is over";

    // A panel open for long is in use: nothing is taken from under it.
    m_shell.openView(ShellView::Settings);
    m_clock.advance(10 * kQuiet);
    EXPECT_EQ(m_trims, 1);

    // Closing it starts the wait; reopening the menu midway starts it over.
    m_shell.openView(ShellView::Closed);
    m_clock.advance(kQuiet / 2);
    m_shell.openView(ShellView::Menu);
    m_shell.openView(ShellView::Closed);
    m_clock.advance(kQuiet - 1);
    EXPECT_EQ(m_trims, 1);
    m_clock.advance(1);
    EXPECT_EQ(m_trims, 2);

    // A bubble is work too, and the wait runs from when it closes.
    m_shell.say(QStringLiteral("hola"));
    m_clock.advance(kQuiet);
    EXPECT_EQ(m_trims, 2) << "the bubble closes after 5 s; the wait begins then";
    m_clock.advance(5'000);
    EXPECT_EQ(m_trims, 3);

    m_clock.advance(10 * kQuiet);
    EXPECT_EQ(m_trims, 3) << "once per stillness, not over and over";
}

}  // namespace
