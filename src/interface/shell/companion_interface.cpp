/*
 * Connects the mascot, its stage and the window's placement, and runs them from the stored
 * settings. Signals carry the flow: a sprite size moves and resizes the window, a drag request
 * starts a system move, and layout changes ask for a new report of the hit regions. An event
 * filter keeps the stage as large as the window and logs the time to the first frame. start() has
 * to run after construction, as the wiring is done there.
 */
#include "companion_interface.h"

#include "clock.h"
#include "hit_regions/hit_regions_reporter.h"
#include "interface_logging.h"
#include "mascot/animation_request.h"
#include "mascot/mascot_view.h"
#include "settings/settings_store.h"
#include "shell/stage_widget.h"

#include <QEvent>

CompanionInterface::CompanionInterface(QWidget& window, CommandBridge& bridge, Clock& clock,
                                       SettingsStore& settings, qint64 startedAtMs)
    : m_window(window),
      m_clock(clock),
      m_settings(settings),
      m_startedAtMs(startedAtMs),
      m_host(bridge),
      m_loader(settings),
      m_port(window, &m_host),
      m_anchorStore(settings),
      m_placement(m_port, m_anchorStore, clock),
      m_stage(new StageWidget(&window)),
      m_mascot(new MascotView(m_loader, clock)) {}

CompanionInterface::~CompanionInterface() {
    // Null if start() never ran, and then the delete does nothing. Otherwise the watcher goes
    // before the stage and mascot whose signals it receives.
    delete m_hitRegions.data();
    // The mascot draws from this object's sheet loader: it goes first.
    delete m_stage;
}

void CompanionInterface::start() {
    // The mascot and the panels answer right clicks themselves; the window offers no menu.
    m_window.setContextMenuPolicy(Qt::PreventContextMenu);
    // From here on the filter sees the window's resizes; the stage's present size is set once by
    // hand below.
    m_window.installEventFilter(this);
    m_stage->setGeometry(m_window.rect());
    m_stage->setMascot(m_mascot);
    m_stage->show();

    // Created before the connections below, which name it as their receiver.
    m_hitRegions = new HitRegionsWatcher(m_window, m_host, m_clock);
    connect(&m_placement, &WindowPlacement::stageLayoutChanged, m_stage,
            &StageWidget::setStageLayout);
    connect(m_stage, &StageWidget::layoutApplied, m_hitRegions, &HitRegionsWatcher::requestReport);
    m_placement.watchWindowMoves();

    connect(m_mascot, &MascotView::dragRequested, this, &CompanionInterface::startDrag);
    connect(m_mascot, &MascotView::laidOut, m_hitRegions, &HitRegionsWatcher::requestReport);
    connect(m_mascot, &MascotView::menuRequested, this,
            [] { qCInfo(lcMascot) << "menu requested"; });
    connect(m_mascot, &MascotView::spriteSizeChanged, this, &CompanionInterface::onSpriteSize);

    // Applied last, when all signals are connected, so that a sprite size reported in answer to
    // these calls reaches onSpriteSize and triggers the first placement.
    m_mascot->setSizePercent(m_settings.readSetting(SettingKeys::mascotSize).toDouble());
    m_mascot->setAnimation(std::make_shared<const AnimationRequest>());
    m_mascot->setSpecies(m_settings.readSetting(SettingKeys::species).toString());
}

// The first call both restores and resizes, later ones only resize: sizes 96 and then 128 give
// restore(96), resize(96), resize(128).
void CompanionInterface::onSpriteSize(double spriteSize) {
    // The start-up placement waits for the first sprite, so that it places the window at the
    // size it keeps; every resize comes after it.
    if (!m_restoreQueued) {
        m_restoreQueued = true;
        m_placement.restoreWindowPlacement(spriteSize);
    }
    m_placement.resizeWindowToSprite(spriteSize);
}

void CompanionInterface::startDrag() {
    // The placement is told first, so it already knows of the drag when the system begins to move
    // the window.
    m_placement.beginMascotDrag();
    if (!m_port.startDragging())
        qCWarning(lcMascot) << "the system did not start moving the window";
}

bool CompanionInterface::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Resize) {
        m_stage->setGeometry(m_window.rect());
    } else if (watched == &m_window && event->type() == QEvent::Paint && !m_firstFrameShown &&
               m_mascot->sheet() && m_mascot->isVisible()) {
        // Set once, so only one paint is logged. Paints before the sheet is loaded or while the
        // mascot is hidden do not count.
        m_firstFrameShown = true;
        // The start time must come from the same steady clock, or the difference means nothing.
        qCInfo(lcMascot) << "first frame after" << m_clock.steadyMs() - m_startedAtMs << "ms";
    }
    // The filter only observes: the event goes on to the base class, and the window still handles
    // it.
    return QObject::eventFilter(watched, event);
}
