#include "companion_interface.h"

#include "avatar/evolution_stages.h"
#include "clock.h"
#include "command_bridge.h"
#include "hit_regions/hit_regions_reporter.h"
#include "interface_logging.h"
#include "mascot/animation_request.h"
#include "mascot/mascot_view.h"
#include "mascot/sprite_canvas.h"
#include "settings/settings_store.h"
#include "shell/stage_widget.h"

#include <QEvent>

#include <algorithm>

namespace {

QString storedSpecies(const SettingsStore& settings) {
    const QString species = settings.readSetting(SettingKeys::species).toString();
    return evolutionStageNumber(species) > 0 ? species : QStringLiteral("fantel");
}

double storedSizePercent(const SettingsStore& settings) {
    const double percent = settings.readSetting(SettingKeys::mascotSize).toDouble(100);
    return std::clamp(percent, 50.0, 200.0);
}

}  // namespace

CompanionInterface::CompanionInterface(QWidget& window, CommandBridge& bridge, Clock& clock,
                                       SettingsStore& settings, qint64 startedAtMs)
    : m_window(window),
      m_bridge(bridge),
      m_clock(clock),
      m_settings(settings),
      m_startedAtMs(startedAtMs),
      m_loader(settings),
      m_port(window,
             [&bridge](std::function<void(bool)> answer) {
                 bridge.invoke(QStringLiteral("primary_button_held"), {},
                               [answer = std::move(answer)](const CommandResult& result) {
                                   answer(result.jsonValue().toBool(false));
                               });
             }),
      m_anchorStore(settings),
      m_placement(m_port, m_anchorStore, clock),
      m_stage(new StageWidget(&window)),
      m_mascot(new MascotView(m_loader, clock)) {}

CompanionInterface::~CompanionInterface() {
    if (m_stopWatchingHits)
        m_stopWatchingHits();
    if (m_stopWatchingMoves)
        m_stopWatchingMoves();
    // The mascot draws from this object's sheet loader: it goes first.
    delete m_stage;
}

void CompanionInterface::start() {
    // The mascot and the panels answer right clicks themselves; the window offers no menu.
    m_window.setContextMenuPolicy(Qt::PreventContextMenu);
    m_window.installEventFilter(this);
    m_stage->setGeometry(m_window.rect());
    m_stage->setMascot(m_mascot);
    m_stage->show();

    const auto report = [this] { reportHitRegions(m_window, m_bridge); };
    m_placement.setStageLayoutListener(
        [this](const StageLayout& layout) { m_stage->setStageLayout(layout); });
    m_stage->setLayoutAppliedHook(report);
    m_stopWatchingMoves = m_placement.watchWindowMoves();

    m_mascot->setDragStarter([this] { m_placement.beginMascotDrag(); },
                             [this] { return m_port.startDragging(); });
    m_mascot->setHitRegionsReporter(report);
    m_mascot->setOnOpenMenu([] { qCInfo(lcMascot) << "menu requested"; });
    m_mascot->setOnSize([this](double spriteSize) { onSpriteSize(spriteSize); });

    m_mascot->setSizePercent(storedSizePercent(m_settings));
    m_mascot->setAnimation(std::make_shared<const AnimationRequest>());
    m_mascot->setSpecies(storedSpecies(m_settings));
    m_stopWatchingHits = watchHitRegions(m_window, m_bridge, m_clock);
}

void CompanionInterface::onSpriteSize(double spriteSize) {
    // The start-up placement waits for the first sprite, so that it places the window at the
    // size it keeps; every resize comes after it.
    if (!m_restoreQueued) {
        m_restoreQueued = true;
        m_placement.restoreWindowPlacement(spriteSize);
    }
    m_placement.resizeWindowToSprite(spriteSize);
}

bool CompanionInterface::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Resize) {
        m_stage->setGeometry(m_window.rect());
    } else if (watched == &m_window && event->type() == QEvent::Paint && !m_firstFrameShown &&
               m_mascot->sheet() && m_mascot->isVisible()) {
        m_firstFrameShown = true;
        qCInfo(lcMascot) << "first frame after" << m_clock.steadyMs() - m_startedAtMs << "ms";
    }
    return QObject::eventFilter(watched, event);
}
