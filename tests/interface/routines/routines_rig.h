#pragma once

#include "companion/agenda_notices.h"
#include "companion/focus_routine.h"
#include "companion/local_database.h"
#include "companion/progress.h"
#include "companion/routine_timings.h"
#include "companion/water_routine.h"
#include "database_rig.h"
#include "fake_routine_shell.h"
#include "manual_clock.h"
#include "settings/settings_store.h"
#include "wait_until.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// 9 March 2025, 10:00 local time.
inline const qint64 kMorning = QDateTime(QDate(2025, 3, 9), QTime(10, 0)).toMSecsSinceEpoch();

// The routines over a real database file and settings file in a folder of their own, with the
// shell faked and the host's alarms on a manual clock.
class RoutinesTest : public ::testing::Test {
protected:
    void SetUp() override { start(m_dir.path()); }

    // A fresh start of the program on the files in `folder`; alarms armed before are gone with
    // the old process.
    void start(const QString& folder) {
        start(folder + QStringLiteral("/settings.json"), folder + QStringLiteral("/asistente.db"));
    }
    void start(const QString& settingsPath, const QString& dbPath) {
        m_water.reset();
        m_focus.reset();
        m_notices.reset();
        m_progress.reset();
        m_shell.reset();
        m_db.reset();
        m_settings.reset();
        QDir().mkpath(QFileInfo(settingsPath).path());
        m_settings = std::make_unique<SettingsStore>(settingsPath);
        m_db = std::make_unique<LocalDatabase>(dbPath, m_clock);
        m_progress = std::make_unique<Progress>(*m_db, *m_settings);
        m_shell = std::make_unique<FakeRoutineShell>(m_clock);
        m_water = std::make_unique<WaterRoutine>(*m_shell, *m_progress, *m_settings);
        m_focus = std::make_unique<FocusRoutine>(*m_shell, *m_progress, *m_settings, m_clock);
        m_notices = std::make_unique<AgendaNotices>(*m_shell, *m_settings, m_clock);
        // The shell's routing of host alarms.
        m_shell->dispatch = [this](const QString& id) {
            if (id == kWaterAlarm)
                m_water->waterAlarm();
            else if (id == kFocusAlarm)
                m_focus->finishFocus();
            else if (id.startsWith(kEventAlarmPrefix))
                m_notices->announceEvent(id.mid(kEventAlarmPrefix.size()));
        };
    }
    void restart() { start(m_dir.path()); }

    FakeRoutineShell& shell() { return *m_shell; }
    SettingsStore& settings() { return *m_settings; }

    // Waits until the shell was asked for `count` bubbles in all.
    bool waitForSaid(qsizetype count) {
        return waitUntil([&] { return shell().said.size() >= count; }, 10'000) &&
               shell().said.size() == count;
    }
    QString lastSaid() const {
        return m_shell->said.isEmpty() ? QString() : m_shell->said.last().text;
    }

    // The active avatar's XP and today's figures as the database holds them now.
    qint64 storedXp() {
        const auto answer = answerOf<qint64>([&](QObject* context, auto callback) {
            m_progress->refreshProgress(context, callback);
        });
        EXPECT_FALSE(answer.isError()) << answer.error().toStdString();
        return answer.isError() ? -1 : answer.value();
    }

    QTemporaryDir m_dir;
    ManualClock m_clock{kMorning};
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<LocalDatabase> m_db;
    std::unique_ptr<Progress> m_progress;
    std::unique_ptr<FakeRoutineShell> m_shell;
    std::unique_ptr<WaterRoutine> m_water;
    std::unique_ptr<FocusRoutine> m_focus;
    std::unique_ptr<AgendaNotices> m_notices;
};
