/*
 * Loads the sheet of the current stage, scales it and drives the player that draws it on the
 * canvas. Stage and avatar changes go through loadSheet, whose result ends in applyScale; size and
 * display ratio changes enter applyScale directly. That method compares with what was last drawn,
 * lays out the widgets if needed, updates the player and then emits the signals. Separately, an
 * event filter on the enclosing window pauses and resumes the player.
 */
#include "mascot_view.h"

#include "interface_logging.h"
#include "mascot_hit_box.h"
#include "placement/pixel_rounding.h"
#include "sheet_loader.h"
#include "sprite_canvas.h"

#include <QEvent>
#include <QLayout>

namespace {

// Whether the user can see the window: shown and not minimised.
bool isShown(const QWidget& window) {
    // Qt still counts a minimised window as visible, so both checks are needed.
    return window.isVisible() && !window.isMinimized();
}

// Position and size are rounded separately, so the far edge can be a pixel off its own rounding: x
// 1.4 and width 1.4 end at 2, though 2.8 would round to 3.
QRect roundedRect(const QRectF& rect) {
    return {roundHalfUp(rect.x()), roundHalfUp(rect.y()), roundHalfUp(rect.width()),
            roundHalfUp(rect.height())};
}

}  // namespace

MascotView::MascotView(SheetLoader& loader, Clock& clock, QWidget* parent)
    : QWidget(parent),
      m_loader(loader),
      m_canvas(new SpriteCanvas(this)),
      m_player(*m_canvas, clock, false),
      m_ratioWatch(*this, [this](qreal) { applyScale(); }) {
    setFixedSize(0, 0);
    m_canvas->setGeometry(0, 0, 0, 0);
    m_canvas->setKeptByWindowSystem(true);
    followWindow();
}

MascotView::~MascotView() {
    m_player.destroy();
    if (m_window)
        m_window->removeEventFilter(this);
}

void MascotView::setSpecies(const QString& species) {
    if (species == m_species)
        return;
    m_species = species;
    loadSheet();
}

void MascotView::setSizePercent(double percent) {
    if (percent == m_sizePercent)
        return;
    m_sizePercent = percent;
    applyScale();
}

void MascotView::setAvatarVersion(int version) {
    if (version == m_avatarVersion)
        return;
    m_avatarVersion = version;
    loadSheet();
}

// A null request is stored but does not stop the player, which goes on with what it was playing.
void MascotView::setAnimation(AnimationRequestPtr request) {
    if (request == m_animation)
        return;
    m_animation = std::move(request);
    if (m_animation)
        m_player.play(*m_animation);
}

QWidget* MascotView::hitBox() const {
    return m_hitBox;
}

void MascotView::loadSheet() {
    // Counted before the check for an empty stage, so clearing the stage also voids a load still
    // running. If requests 1 and 2 overlap and 1 finishes last, 1 no longer matches the counter
    // and is dropped.
    const quint64 request = ++m_loadRequest;
    if (m_species.isEmpty())
        return;
    const QString species = m_species;
    m_loader.loadSheet(species)->whenFinished(
        this, [this, request, species](const SheetResult& result) {
            // The stage or the avatar changed again while this was loading.
            if (request != m_loadRequest)
                return;
            if (!result.sheet) {
                qCWarning(lcMascot) << "keeping the current look; the sheet of" << species
                                    << "did not load:" << result.error;
                return;
            }
            // Both are set before applyScale, which takes the cell size from the sheet and the
            // size factor from its stage.
            m_sheet = result.sheet;
            m_sheetSpecies = species;
            applyScale();
        });
}

void MascotView::applyScale() {
    if (!m_sheet)
        return;
    const SheetManifest& manifest = m_sheet->manifest;
    const MascotScale scale =
        mascotScale(stageSizeFactor(m_sheetSpecies), m_sizePercent, m_ratioWatch.ratio(),
                    manifest.frameSize, manifest.pixelSize);
    // Snapping can absorb a size change: with a factor, ratio and pixelSize of 1, going from 100
    // to 105 % asks for 2.1, which snaps back to 2, so nothing is redrawn.
    if (m_sheet == m_drawnSheet && scale == m_scale)
        return;
    // A new ratio alone may leave the layout as it is: with pixelSize 4 and factor 1 at 100 %,
    // going from ratio 1 to 1.5 raises deviceScale from 0.5 to 0.75 while layoutScale stays 0.5.
    // The player then gets the new scale but no widget moves.
    const bool newLayout = m_sheet != m_drawnSheet || scale.layoutScale != m_scale.layoutScale;
    // Recorded before anything is resized or emitted: layOut reads m_scale, and a nested
    // applyScale then finds nothing changed and returns.
    m_drawnSheet = m_sheet;
    m_scale = scale;

    if (newLayout)
        layOut();
    m_player.setSheet(m_sheet, m_scale.deviceScale);
    emit spriteSizeChanged(m_scale.spriteSize);
    if (newLayout)
        emit laidOut();
}

void MascotView::layOut() {
    const int side = roundHalfUp(m_scale.spriteSize);
    setFixedSize(side, side);
    m_canvas->setGeometry(0, 0, side, side);
    if (!m_hitBox) {
        m_hitBox = new MascotHitBox(this);
        connect(m_hitBox, &MascotHitBox::pressed, this, &MascotView::dragRequested);
        connect(m_hitBox, &MascotHitBox::contextMenuRequested, this, &MascotView::menuRequested);
        // A child created after its parent was shown stays hidden until it is shown itself.
        m_hitBox->show();
        // The canvas lies over the box: it takes no mouse, so clicks still reach the box, and
        // with nothing over it the window system may show its frames by itself.
        m_canvas->raise();
    }
    // Bounds of 40 × 50 at (10, 5) with a layoutScale of 2 give a box of 80 × 100 at (20, 10).
    m_hitBox->setGeometry(roundedRect(hitBoxRect(m_sheet->manifest.bounds, m_scale.layoutScale)));
    // Whatever holds the view places it on its next layout pass; run that now, so the
    // rectangles reported next stand where they will be shown.
    if (QWidget* holder = parentWidget(); holder && holder->layout())
        holder->layout()->activate();
}

bool MascotView::event(QEvent* event) {
    // A new parent can mean another top-level window, so the filter has to move along.
    if (event->type() == QEvent::ParentChange)
        followWindow();
    return QWidget::event(event);
}

bool MascotView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::WindowStateChange:
                updateVisibility();
                break;
            default:
                break;
        }
    }
    // The window's events are only observed, never consumed here.
    return QWidget::eventFilter(watched, event);
}

// The animation pauses while its window is hidden or minimised.
void MascotView::followWindow() {
    // Without a parent, window() is the view itself, which then filters its own events.
    QWidget* current = window();
    if (current != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = current;
        m_window->installEventFilter(this);
    }
    updateVisibility();
}

// The player hears only of changes, starting from false, so repeated window events are harmless.
void MascotView::updateVisibility() {
    const bool shown = m_window && isShown(*m_window);
    if (shown == m_windowShown)
        return;
    m_windowShown = shown;
    m_player.onVisibility(shown);
}
