// The agenda refresh of the whole companion, with Google faked behind a real command bridge.

#include "companion_rig.h"
#include "shell/core/agenda_state.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

class AgendaRefreshTest : public CompanionRig {
protected:
    AgendaRefreshTest() {
        m_bridge.addCommand(u"google_status"_s, {}, [this](const CommandArguments&) {
            return CommandResult::value(
                QJsonObject{{u"has_client"_s, true}, {u"connected"_s, m_connected}});
        });
        const Argument<QString> url{u"url"_s};
        m_bridge.addAsyncCommand(u"google_get"_s, {url},
                                 [this, url](const CommandArguments& a, CommandReply reply) {
                                     m_requests.append(a.value(url));
                                     m_waiting.append({a.value(url), std::move(reply)});
                                     if (!m_hold)
                                         answerAll();
                                 });
    }

    // Answers every waiting read from the fake account.
    void answerAll() {
        const auto waiting = std::exchange(m_waiting, {});
        for (const auto& [url, reply] : waiting) {
            const QString path = QUrl(url).path();
            for (auto it = m_answers.cbegin(); it != m_answers.cend(); ++it) {
                if (path.endsWith(it.key())) {
                    reply(it.value().startsWith(u'{') ? CommandResult::value(it.value())
                                                      : CommandResult::error(it.value()));
                    break;
                }
            }
        }
    }
    AgendaState& agenda() { return core().agenda(); }

    bool m_connected = true;
    bool m_hold = false;
    QStringList m_requests;
    QList<std::pair<QString, CommandReply>> m_waiting;
    QHash<QString, QString> m_answers{
        {u"/events"_s,
         uR"({"items":[{"id":"e1","summary":"Dentista","start":{"dateTime":"2025-03-10T09:30:00-07:00"}}]})"_s},
        {u"/lists"_s, uR"({"items":[{"id":"L1"},{"id":"L2"}]})"_s},
        {u"/L1/tasks"_s,
         uR"({"items":[{"id":"t1","title":"Pagar","due":"2025-03-10T00:00:00.000Z"}]})"_s},
        {u"/L2/tasks"_s,
         uR"({"items":[{"id":"t2","title":"Llamar","due":"2025-03-09T00:00:00.000Z"}]})"_s},
    };
};

TEST_F(AgendaRefreshTest, AReadFeedsTheNoticesAndArmsTheNextOne) {
    start();
    ASSERT_TRUE(waitUntil([&] { return agenda().agenda().has_value(); }));
    EXPECT_TRUE(state().isGoogleConnected());
    EXPECT_FALSE(agenda().isLoading());
    EXPECT_EQ(agenda().agenda()->events.size(), 1);
    EXPECT_EQ(agenda().agenda()->tasks.size(), 2);
    EXPECT_EQ(agenda().agenda()->tasks[0].title, u"Llamar"_s);
    EXPECT_EQ(alarmIn(u"agenda"_s), 1'800'000);
    // The event at 9:30 gets its notice at 9:20.
    EXPECT_EQ(alarmIn(u"event:e1"_s), 80 * 60'000);
    EXPECT_EQ(m_requests.size(), 4);

    // A failing list fails the read; the last agenda stays, with the error under it.
    m_answers[u"/L2/tasks"_s] = u"network: sin ruta"_s;
    runToAlarm(u"agenda"_s);
    ASSERT_TRUE(waitUntil([&] { return !agenda().error().isEmpty(); }));
    EXPECT_EQ(agenda().error(), u"Sin conexión con Google."_s);
    EXPECT_EQ(agenda().agenda()->tasks.size(), 2);
    EXPECT_FALSE(agenda().isLoading());
    EXPECT_EQ(alarmIn(u"agenda"_s), 1'800'000);

    // A grant Google no longer honours: the panel goes to its not-connected form at once.
    m_answers[u"/events"_s] = u"not_connected"_s;
    runToAlarm(u"agenda"_s);
    ASSERT_TRUE(waitUntil([&] { return !state().isGoogleConnected(); }));
    EXPECT_FALSE(agenda().googleStatus()->connected);

    // Not connected: nothing read, no agenda, and the cycle stops.
    m_connected = false;
    runToAlarm(u"agenda"_s);
    ASSERT_TRUE(waitUntil([&] { return !agenda().agenda().has_value(); }));
    EXPECT_EQ(alarmIn(u"agenda"_s), std::nullopt);
}

TEST_F(AgendaRefreshTest, OnlyTheLatestOfOverlappingReadsCountsAndNoneStaysLoading) {
    m_hold = true;
    start();
    ASSERT_TRUE(waitUntil([&] { return agenda().isLoading(); }));
    m_answers[u"/events"_s] = uR"({"items":[]})"_s;
    agenda().refreshAgenda();
    m_hold = false;
    answerAll();  // the first read's two, then the second's
    answerAll();
    ASSERT_TRUE(waitUntil([&] { return agenda().agenda().has_value(); }));
    EXPECT_TRUE(agenda().agenda()->events.isEmpty());
    EXPECT_FALSE(agenda().isLoading());

    // A refresh that finds the account gone ends a read still under way.
    m_hold = true;
    agenda().refreshAgenda();
    ASSERT_TRUE(waitUntil([&] { return agenda().isLoading(); }));
    m_connected = false;
    agenda().refreshAgenda();
    ASSERT_TRUE(waitUntil([&] { return !agenda().agenda().has_value(); }));
    m_hold = false;
    answerAll();
    EXPECT_FALSE(agenda().isLoading());
    EXPECT_FALSE(agenda().agenda().has_value());
}

}  // namespace
