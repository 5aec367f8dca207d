#pragma once

#include "command_bridge.h"
#include "host_client.h"
#include "manual_clock.h"
#include "settings/settings_store.h"
#include "shell/core/shell_state.h"
#include "shell/core/shell_window.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A shell on the manual clock with a real command bridge whose alarm commands only record what
// they were given. What the shell does to the outside (views entered, window shown or hidden,
// words spoken) lands in one log, in order.
class ShellFixture : public ::testing::Test {
protected:
    struct ArmedAlarm {
        QString id;
        quint64 delayMs = 0;
        friend bool operator==(const ArmedAlarm&, const ArmedAlarm&) = default;
    };

    class FakeWindow final : public ShellWindow {
    public:
        explicit FakeWindow(QStringList& log) : m_log(log) {}
        void show() override { m_log.append(QStringLiteral("show")); }
        void hide() override { m_log.append(QStringLiteral("hide")); }

    private:
        QStringList& m_log;
    };

    ShellFixture() {
        const Argument<QString> id{QStringLiteral("id")};
        const Argument<quint64> delayMs{QStringLiteral("delayMs")};
        m_bridge.addCommand(QStringLiteral("set_alarm"), {id, delayMs},
                            [this, id, delayMs](const CommandArguments& a) {
                                m_armed.append({a.value(id), a.value(delayMs)});
                                return CommandResult::value();
                            });
        m_bridge.addCommand(QStringLiteral("cancel_alarm"), {id},
                            [this, id](const CommandArguments& a) {
                                m_cancelled.append(a.value(id));
                                return CommandResult::value();
                            });
        QObject::connect(&m_shell, &ShellState::viewChanged, &m_shell, [this](ShellView view) {
            m_log.append(QStringLiteral("view:") + viewName(view));
        });
    }

    // The text of the bubble on show, or "none".
    QString shownText() const {
        return m_shell.bubble() ? m_shell.bubble()->text : QStringLiteral("none");
    }
    QString animationName() const { return m_shell.animation()->name; }

    QTemporaryDir m_dir;
    SettingsStore m_settings{m_dir.filePath(QStringLiteral("settings.json"))};
    ManualClock m_clock;
    CommandBridge m_bridge;
    HostClient m_host{m_bridge};
    QStringList m_log;
    FakeWindow m_window{m_log};
    QList<ArmedAlarm> m_armed;
    QStringList m_cancelled;
    ShellState m_shell{m_host, m_clock, m_window, [this](const Voice& voice) {
                           m_log.append(QStringLiteral("speak:") + spokenWords(voice));
                       }};
};
