/*
 * Assembles the companion inside the main window and wires its parts together: the core's state
 * drives the mascot, the mascot's size drives the window's placement, and changes of layout ask
 * for a new report of the hit regions. Work is released in steps: start() builds the views and
 * connects the signals, the window's first paint starts the core, and the first paint with a
 * mascot sheet lets the next evolution stage load. The later steps hang on the event filter that
 * start() installs.
 */
#include "companion_interface.h"

#include "avatar/avatar_sheet.h"
#include "avatar/cut_out_character.h"
#include "avatar/evolution_stages.h"
#include "clock.h"
#include "hit_regions/hit_regions_reporter.h"
#include "interface_logging.h"
#include "mascot/animation_request.h"
#include "mascot/mascot_view.h"
#include "settings/settings_store.h"
#include "shell/core/companion_core.h"
#include "shell/core/standing_still_trim.h"
#include "stage_views.h"
#include "stage_widget.h"

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>

using namespace Qt::StringLiterals;

CompanionInterface::CompanionInterface(QWidget& window, CommandBridge& bridge, Clock& clock,
                                       SettingsStore& settings, qint64 startedAtMs,
                                       const QString& databasePath)
    : m_window(window),
      m_clock(clock),
      m_settings(settings),
      m_startedAtMs(startedAtMs),
      m_host(bridge),
      m_loader(settings, QStringLiteral(":/sprites"), buildAvatarSheet),
      m_port(window, &m_host),
      m_anchorStore(settings),
      m_placement(m_port, m_anchorStore, clock),
      m_shellWindow(window),
      m_core(std::make_unique<CompanionCore>(m_host, clock, settings, m_shellWindow, databasePath,
                                             m_systemVoice, &m_clipPlayer)),
      m_stage(std::make_unique<StageWidget>(&window)),
      m_mascot(new MascotView(m_loader, clock)) {
    m_stage->setMascot(m_mascot);
}

// Defaulted here, where the types behind the unique_ptr members are complete; the header only
// forward-declares them.
CompanionInterface::~CompanionInterface() = default;

void CompanionInterface::start() {
    const QString ready = u"frontend listo %1 %2 %3"_s.arg(m_window.width())
                              .arg(m_window.height())
                              .arg(m_window.devicePixelRatioF());
    m_host.logFrontend(u"info"_s, ready);
    // The mascot and the panels answer right clicks themselves; the window offers no menu.
    m_window.setContextMenuPolicy(Qt::PreventContextMenu);
    m_window.installEventFilter(this);
    m_stage->setGeometry(m_window.rect());
    m_views = std::make_unique<StageViews>(*m_core, m_host, m_settings, m_clock, *m_stage);
    m_views->setAvatarImageWork({&cutOutCharacter, &buildAvatarSheet});

    m_hitRegions = std::make_unique<HitRegionsWatcher>(m_window, m_host, m_clock);
    // The report is tied to the stage's own layoutApplied, not to the placement's signal, so it is
    // asked for once the children stand in their new places.
    connect(&m_placement, &WindowPlacement::stageLayoutChanged, m_stage.get(),
            &StageWidget::setStageLayout);
    connect(m_stage.get(), &StageWidget::layoutApplied, m_hitRegions.get(),
            &HitRegionsWatcher::requestReport);
    connect(m_views.get(), &StageViews::changed, m_hitRegions.get(),
            &HitRegionsWatcher::requestReport);
    connect(m_views.get(), &StageViews::wantsKeyboard, &m_window, [this] {
        m_window.activateWindow();
        m_window.raise();
    });
    m_placement.watchWindowMoves();
    connect(&m_host, &HostClient::menuRequested, this, [this] {
        m_shellWindow.show();
        m_views->openFromOutside();
    });

    ShellState& state = m_core->state();
    connect(m_mascot, &MascotView::dragRequested, this, &CompanionInterface::startDrag);
    connect(m_mascot, &MascotView::laidOut, m_hitRegions.get(), &HitRegionsWatcher::requestReport);
    connect(m_mascot, &MascotView::menuRequested, &state, &ShellState::mascotRightClicked);
    connect(m_mascot, &MascotView::spriteSizeChanged, this, &CompanionInterface::onSpriteSize);
    connect(&state, &ShellState::animationChanged, m_mascot, &MascotView::setAnimation);
    connect(m_core.get(), &CompanionCore::speciesChanged, this,
            &CompanionInterface::onSpeciesChanged);
    connect(m_views.get(), &StageViews::avatarChanged, this, &CompanionInterface::onAvatarChange);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &m_window);
    connect(escape, &QShortcut::activated, &state, &ShellState::escapePressed);

    connect(m_core.get(), &CompanionCore::mascotSizeChanged, m_mascot,
            [this](int percent) { m_mascot->setSizePercent(percent); });
    // The signals above carry only later changes, so the present values are pushed once by hand,
    // after the connections, so that a sprite size reported in answer reaches onSpriteSize.
    // setSpecies is called directly because onSpeciesChanged would also load the next stage before
    // the first frame.
    m_mascot->setSizePercent(m_core->mascotSize());
    m_mascot->setAnimation(state.animation());
    m_mascot->setSpecies(m_core->species());
}

void CompanionInterface::onSpriteSize(double spriteSize) {
    m_views->setSpriteSize(spriteSize);
    // The start-up placement waits for the first sprite, so that it places the window at the
    // size it keeps; every resize comes after it.
    if (!m_restoreQueued) {
        // Set before the call, so a size reported while the restore runs cannot start a second
        // one.
        m_restoreQueued = true;
        m_placement.restoreWindowPlacement(spriteSize, [this] { m_stage->setPlaced(); });
    }
    m_placement.resizeWindowToSprite(spriteSize);
}

void CompanionInterface::startDrag() {
    // The placement learns of the drag before the system is asked to move the window; a refusal is
    // only logged.
    m_placement.beginMascotDrag();
    if (!m_port.startDragging())
        qCWarning(lcMascot) << "the system did not start moving the window";
}

void CompanionInterface::onFirstFrame() {
    // Runs once, queued by the window's first paint. The trim is made only after the core has
    // started, as it works on the core's state.
    m_core->start();
    m_trim = std::make_unique<StandingStillTrim>(m_core->state(), m_clock);
    m_trim->start();
}

void CompanionInterface::onSpeciesChanged(const QString& species) {
    m_mascot->setSpecies(species);
    loadNextStageAhead(species);
}

// The avatar's sheets are cached by stage alone: they are all dropped, and the mascot shows the
// stage of the XP the new avatar has.
void CompanionInterface::onAvatarChange() {
    // The order matters: with the cache still full, the mascot or the load ahead could be given a
    // sheet of the old avatar. The counter is raised before it is passed, so the first change
    // hands over 1.
    m_loader.clearSheetCache();
    m_mascot->setAvatarVersion(++m_avatarVersion);
    loadNextStageAhead(m_core->species());
    m_core->followAvatarChange();
}

// An evolution then switches sheets without a wait.
void CompanionInterface::loadNextStageAhead(const QString& species) {
    const std::optional<QString> next = nextEvolutionStage(species);
    if (!next)
        return;
    // The sheet is not used here: the loader keeps it by stage, and the callback only logs a
    // failure. The name is copied into the lambda because the load may finish after this method
    // has returned.
    m_loader.loadSheet(*next)->whenFinished(this, [next = *next](const SheetResult& result) {
        if (!result.sheet)
            qCWarning(lcSprites).noquote()
                << "the sheet of" << next << "could not be loaded ahead:" << result.error;
    });
}

bool CompanionInterface::eventFilter(QObject* watched, QEvent* event) {
    // Nothing is consumed: each path ends in the base class's answer, so the window still handles
    // its events itself.
    if (watched != &m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Resize:
            m_stage->setGeometry(m_window.rect());
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            m_core->state().windowActivationChanged(event->type() == QEvent::WindowActivate);
            break;
        case QEvent::Paint:
            // This is the window's first paint, with or without a sprite. The check below also
            // needs a loaded sheet and a visible mascot, so it may pass only in a later paint.
            if (!m_windowPainted) {
                m_windowPainted = true;
                // Right after the first frame, not inside it.
                QMetaObject::invokeMethod(this, &CompanionInterface::onFirstFrame,
                                          Qt::QueuedConnection);
            }
            if (!m_firstFrameShown && m_mascot->sheet() && m_mascot->isVisible()) {
                // Raised before the call is queued, so paints that arrive meanwhile cannot emit
                // firstFrameShown again.
                m_firstFrameShown = true;
                qCInfo(lcMascot) << "first frame after" << m_clock.steadyMs() - m_startedAtMs
                                 << "ms";
                // Only now: until the first frame, the sheet shown has the machine to itself.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        emit firstFrameShown();
                        loadNextStageAhead(m_core->species());
                    },
                    Qt::QueuedConnection);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
