#include "clock.h"
#include "command_bridge.h"
#include "companion/system_voice.h"
#include "host_client.h"
#include "settings/settings_store.h"
#include "shell/bubbles/speech_bubble.h"
#include "shell/core/companion_core.h"
#include "shell/core/shell_window.h"
#include "shell/kit/panel_frame.h"
#include "shell/panels/agenda_panel.h"
#include "shell/panels/notes_panel.h"
#include "shell/stage/stage_views.h"
#include "shell/stage/stage_widget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class StillWindow final : public ShellWindow {
public:
    void show() override {}
    void hide() override {}
};

class SilentVoice final : public SystemVoice {
public:
    void say(const QString&, double) override {}
    void stop() override {}
};

// The whole companion with its stage, offscreen, on files of its own and the real clock; the host
// answers only what a benchmark adds to the bridge.
struct ShellRig {
    ShellRig() { stage.resize(260, 364); }

    // Paints the stage as the window would.
    void draw() {
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        stage.render(&painter);
    }

    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("settings.json"))};
    CommandBridge bridge;
    HostClient host{bridge};
    SystemClock clock;
    StillWindow window;
    SilentVoice voice;
    CompanionCore core{
        host,  clock,  settings, window, dir.filePath(QStringLiteral("asistente.db")),
        voice, nullptr};
    StageWidget stage;
    StageViews views{core, host, settings, clock, stage};
    QImage frame{QSize(260, 364), QImage::Format_ARGB32_Premultiplied};
};

// A message from `say` to its bubble drawn on the stage: the shell's state changes, the bubble
// takes the text, lays itself out and paints (offscreen, into an image as large as the window).
void BM_SayToDrawnBubble(benchmark::State& state) {
    ShellRig rig;
    rig.stage.show();
    const QString texts[] = {QStringLiteral("¡Hola, Entrenador!"),
                             QStringLiteral("Anotado 💧 +10 XP. ¡Sigue así!")};
    int turn = 0;
    for (auto _ : state) {
        rig.core.state().say(texts[turn++ % 2]);
        rig.draw();
    }
    benchmark::DoNotOptimize(rig.frame.constBits());
}
BENCHMARK(BM_SayToDrawnBubble)->Unit(benchmark::kMicrosecond);

// A click on "📝 Notas" to the panel drawn with a day of 500 notes: the panel is made, reads the
// day on the database thread, makes its first rows and paints.
void BM_OpenNotesPanelOf500(benchmark::State& state) {
    ShellRig rig;
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd");
    QEventLoop filling;
    int added = 0;
    for (int i = 0; i < 500; ++i) {
        rig.core.database().addNote(today, QStringLiteral("Nota %1 del día").arg(i),
                                    QStringLiteral("trabajo"), &filling,
                                    [&](const DbResult<Nothing>&) {
                                        if (++added == 500)
                                            filling.quit();
                                    });
    }
    filling.exec();
    rig.stage.show();
    for (auto _ : state) {
        rig.core.state().openView(ShellView::Notes);
        auto* panel = qobject_cast<NotesPanel*>(rig.views.panel()->content());
        QEventLoop loading;
        QObject::connect(panel, &NotesPanel::loaded, &loading, &QEventLoop::quit);
        loading.exec();
        rig.draw();
        state.PauseTiming();
        rig.core.state().openView(ShellView::Closed);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(rig.frame.constBits());
}
BENCHMARK(BM_OpenNotesPanelOf500)->Unit(benchmark::kMillisecond);

// The settings panel from the click on its menu entry to its first painting: the panel and its
// sections are built, laid out and painted (offscreen). The panel before it is another one, so
// each round builds the settings anew.
// An agenda read of 2,000 tasks and 100 events, as a read keeps it.
Agenda largeAgenda(qint64 nowMs) {
    QList<AgendaEvent> events;
    for (int i = 0; i < 100; ++i)
        events.append({QString::number(i), QStringLiteral("Reunión de seguimiento del proyecto %1").arg(i),
                       nowMs + i * 60'000, false});
    QList<AgendaTask> tasks;
    for (int i = 0; i < 2'000; ++i)
        tasks.append({QString::number(i), QStringLiteral("Tarea pendiente número %1 de la lista").arg(i),
                      QStringLiteral("2025-03-10")});
    return keptAgenda(events, tasks, nowMs);
}

// The agenda panel in its frame, offscreen, drawn once the state is set: opening it with a large
// read (argument 0), and "Actualizar" over it, the read starting and its answer arriving (1).
void BM_AgendaPanelOfTwoThousandTasks(benchmark::State& state) {
    const qint64 nowMs = QDateTime(QDate(2025, 3, 10), QTime(8, 0)).toMSecsSinceEpoch();
    const Agenda agenda = largeAgenda(nowMs);
    const GoogleStatus connected{true, true};
    QImage canvas(260, 364, QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&](PanelFrame& frame) {
        QCoreApplication::processEvents();
        frame.render(&canvas);
    };
    for (auto _ : state) {
        state.PauseTiming();
        PanelFrame frame;
        auto* panel = new AgendaPanel;
        frame.setContent(panel);
        frame.setHeightCap(364, 128, 0);
        frame.resize(240, 200);
        if (state.range(0) == 1) {
            panel->setAgendaState(connected, agenda, {}, false, nowMs);
            draw(frame);
        }
        state.ResumeTiming();
        if (state.range(0) == 0) {
            panel->setAgendaState(connected, agenda, {}, false, nowMs);
            draw(frame);
        } else {
            panel->setAgendaState(connected, agenda, {}, true, nowMs);
            draw(frame);
            Agenda later = agenda;
            later.updatedAt += 1;
            panel->setAgendaState(connected, later, {}, false, nowMs);
            draw(frame);
        }
    }
}
BENCHMARK(BM_AgendaPanelOfTwoThousandTasks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenSettingsToDrawnPanel(benchmark::State& state) {
    ShellRig rig;
    // The registration is not asked of the system here: the answer comes at once.
    rig.bridge.addCommand(QStringLiteral("autostart_is_enabled"), {},
                          [](const CommandArguments&) { return CommandResult::value(false); });
    rig.stage.show();
    for (auto _ : state) {
        state.PauseTiming();
        rig.core.state().openView(ShellView::Focus);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        rig.core.state().openView(ShellView::Settings);
        rig.draw();
    }
    benchmark::DoNotOptimize(rig.frame.constBits());
}
BENCHMARK(BM_OpenSettingsToDrawnPanel)->Unit(benchmark::kMillisecond);

}  // namespace
