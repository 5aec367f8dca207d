#pragma once

#include "command_bridge.h"
#include "companion/system_voice.h"
#include "host_client.h"
#include "manual_clock.h"
#include "settings/settings_store.h"
#include "shell/core/companion_core.h"
#include "shell/core/shell_window.h"
#include "wait_until.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const TodayStats& today, std::ostream* os) {
    *os << "{water " << today.water << ", focus " << today.focusMinutes << " min, xp " << today.xp
        << "}";
}

inline void PrintTo(const FocusBlock& block, std::ostream* os) {
    *os << "{" << block.minutes << " min, ends " << block.endsAt << "}";
}

// The whole companion without widgets, on files in a folder of its own and time on a manual
// clock. The host is a real command bridge whose alarms run on that clock; the system voice and
// the window only record what they are asked. The test plays the sprite player: it ends the
// evolution's animations itself.
class CompanionRig : public ::testing::Test {
protected:
    // 10 March 2025, 8:00 local time.
    static qint64 dayStart() {
        return QDateTime(QDate(2025, 3, 10), QTime(8, 0)).toMSecsSinceEpoch();
    }

    class RecordingVoice final : public SystemVoice {
    public:
        void say(const QString& words, double) override { spoken.append(words); }
        void stop() override {}
        QStringList spoken;
    };

    class FakeWindow final : public ShellWindow {
    public:
        void show() override {}
        void hide() override {}
    };

    CompanionRig() {
        const Argument<QString> id{QStringLiteral("id")};
        const Argument<quint64> delayMs{QStringLiteral("delayMs")};
        const Argument<bool> enabled{QStringLiteral("enabled")};
        m_bridge.addCommand(QStringLiteral("set_alarm"), {id, delayMs},
                            [this, id, delayMs](const CommandArguments& a) {
                                armAlarm(a.value(id), a.value(delayMs));
                                return CommandResult::value();
                            });
        m_bridge.addCommand(QStringLiteral("cancel_alarm"), {id},
                            [this, id](const CommandArguments& a) {
                                m_alarms.remove(a.value(id));
                                return CommandResult::value();
                            });
        m_bridge.addCommand(QStringLiteral("idle_seconds"), {}, [this](const CommandArguments&) {
            return CommandResult::value(static_cast<double>(m_idleSeconds));
        });
        for (const QString& name :
             {QStringLiteral("set_always_on_top"), QStringLiteral("set_hide_on_fullscreen"),
              QStringLiteral("set_keep_awake")}) {
            m_bridge.addCommand(name, {enabled}, [this, name, enabled](const CommandArguments& a) {
                m_windowCommands.append(
                    name + (a.value(enabled) ? QStringLiteral("=true") : QStringLiteral("=false")));
                return CommandResult::value();
            });
        }
    }

    ~CompanionRig() override { m_core.reset(); }

    // A fresh start of the program on the same files; alarms armed before went with the old
    // process.
    void start() {
        m_core.reset();
        m_alarms.clear();
        m_settings =
            std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("settings.json")));
        m_core = std::make_unique<CompanionCore>(m_host, m_clock, *m_settings, m_window,
                                                 m_dir.filePath(QStringLiteral("asistente.db")),
                                                 m_voice, nullptr);
        ShellState& state = m_core->state();
        QObject::connect(
            &state, &ShellState::animationChanged, m_core.get(),
            [this](const AnimationRequestPtr& request) {
                m_animations.append(request->name +
                                    (request->reverse ? QStringLiteral(" reversed") : QString()));
                if (request->onEnd)
                    m_playing = request;
            });
        QObject::connect(&state, &ShellState::bubbleChanged, m_core.get(), [this] {
            if (const auto& bubble = m_core->state().bubble())
                m_shown.append(bubble->text);
        });
        m_core->start();
    }

    CompanionCore& core() { return *m_core; }
    ShellState& state() { return m_core->state(); }
    SettingsStore& settings() { return *m_settings; }

    // Milliseconds until host alarm `id` fires; none while it is not armed.
    std::optional<qint64> alarmIn(const QString& id) const {
        const auto it = m_alarms.constFind(id);
        if (it == m_alarms.constEnd())
            return std::nullopt;
        return it->dueAt - m_clock.steadyMs();
    }
    // Moves the clock to the moment alarm `id` fires.
    void runToAlarm(const QString& id) {
        const std::optional<qint64> left = alarmIn(id);
        ASSERT_TRUE(left) << id.toStdString() << " is not armed";
        m_clock.advance(*left);
    }

    QString bubbleText() const {
        const auto& bubble = m_core->state().bubble();
        return bubble ? bubble->text : QStringLiteral("none");
    }
    QStringList bubbleLabels() const {
        QStringList labels;
        if (const auto& bubble = m_core->state().bubble()) {
            for (const BubbleAction& action : bubble->actions)
                labels.append(action.label);
        }
        return labels;
    }
    QString animationName() const { return m_core->state().animation()->name; }

    // Waits for the database to answer with the bubble `text`.
    bool waitForBubble(const QString& text) {
        return waitUntil([&] { return bubbleText() == text; });
    }

    // Ends the evolution's animation that is playing, a little after it began.
    void endPlayingAnimation() {
        ASSERT_TRUE(m_playing) << "no animation waits for its end";
        EXPECT_EQ(m_playing->name, QStringLiteral("evolve"));
        m_clock.advance(600);
        const AnimationRequestPtr playing = std::exchange(m_playing, nullptr);
        playing->onEnd();
    }

    QTemporaryDir m_dir;
    ManualClock m_clock{dayStart()};
    CommandBridge m_bridge;
    HostClient m_host{m_bridge};
    RecordingVoice m_voice;
    FakeWindow m_window;
    qint64 m_idleSeconds = 0;
    // "set_always_on_top=true" and the like, in the order issued.
    QStringList m_windowCommands;
    // Every bubble text shown, and every animation asked for ("evolve reversed"), in order.
    QStringList m_shown;
    QStringList m_animations;
    AnimationRequestPtr m_playing;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<CompanionCore> m_core;

private:
    struct PendingAlarm {
        qint64 dueAt = 0;
        std::shared_ptr<Timer> timer;
    };

    // Like the host: a new alarm of a pending id takes its place.
    void armAlarm(const QString& id, quint64 delayMs) {
        // Waits on the steady clock, as the host's alarms do.
        PendingAlarm alarm{m_clock.steadyMs() + static_cast<qint64>(delayMs),
                           m_clock.createTimer()};
        alarm.timer->start(delayMs, [this, id] {
            // Gone before the handler runs, which may arm the same id again.
            m_alarms.remove(id);
            emit m_bridge.alarm(id);
        });
        m_alarms.insert(id, std::move(alarm));
    }

    QHash<QString, PendingAlarm> m_alarms;
};
