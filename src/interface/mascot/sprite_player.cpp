#include "sprite_player.h"

#include "clock.h"
#include "sprite_canvas.h"

#include <QPainter>

#include <cmath>

SpritePlayer::SpritePlayer(SpriteCanvas& canvas, Clock& clock, bool visible)
    : m_canvas(canvas), m_timer(clock.createTimer()), m_visible(visible) {}

SpritePlayer::~SpritePlayer() = default;

void SpritePlayer::setSheet(SheetPtr sheet, double scale) {
    Q_ASSERT(sheet);
    m_sheet = std::move(sheet);
    m_scale = scale;
    m_canvas.setSmoothing(m_sheet->manifest.pixelSize > 1);
    restart();
}

void SpritePlayer::play(AnimationRequest request) {
    m_request = std::move(request);
    restart();
}

void SpritePlayer::onVisibility(bool visible) {
    if (m_destroyed)
        return;
    m_visible = visible;
    m_timer->stop();
    if (m_visible)
        schedule();
}

void SpritePlayer::destroy() {
    m_destroyed = true;
    m_timer->stop();
}

const AnimationSpec* SpritePlayer::currentSpec() const {
    if (!m_sheet)
        return nullptr;
    const auto it = m_sheet->manifest.animations.constFind(m_request.name);
    return it == m_sheet->manifest.animations.constEnd() ? nullptr : &*it;
}

void SpritePlayer::restart() {
    m_timer->stop();
    m_frame = 0;
    m_ended = false;
    prepareFrames();
    draw();
    schedule();
}

void SpritePlayer::schedule() {
    const AnimationSpec* current = currentSpec();
    if (!current || !m_visible || m_ended || m_destroyed)
        return;
    m_timer->start(static_cast<quint64>(std::lround(1000.0 / current->fps)), [this] { tick(); });
}

void SpritePlayer::tick() {
    const AnimationSpec* current = currentSpec();
    if (!current)
        return;
    if (m_frame + 1 >= current->frames) {
        if (!current->loop) {
            m_ended = true;
            // Copied: the callback may play something else, which replaces the request.
            if (const std::function<void()> onEnd = m_request.onEnd)
                onEnd();
            return;
        }
        m_frame = 0;
    } else {
        ++m_frame;
    }
    draw();
    schedule();
}

// Every frame of the current animation at the drawn size, resampled once here rather than on
// every tick. The art's box is made solid to the mouse with one unit of alpha: a translucent
// window lets clicks on fully transparent pixels through on Windows, and the gaps in the art
// would then miss the mascot. That unit cannot be seen.
void SpritePlayer::prepareFrames() {
    const AnimationSpec* current = currentSpec();
    if (!current) {
        m_canvas.setFrames({}, {});
        return;
    }
    const SheetManifest& manifest = m_sheet->manifest;
    const int cell = manifest.frameSize;
    const int side = qRound(cell * m_scale);
    const QRect bounds = manifest.bounds.isEmpty() ? QRect(0, 0, cell, cell) : manifest.bounds;
    const QRect art = QRectF(bounds.x() * m_scale, bounds.y() * m_scale, bounds.width() * m_scale,
                             bounds.height() * m_scale)
                          .toAlignedRect() &
                      QRect(0, 0, side, side);
    QList<QImage> frames;
    frames.reserve(current->frames);
    for (int column = 0; column < current->frames; ++column) {
        QImage frame(side, side, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.fillRect(art, QColor(0, 0, 0, 1));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, m_canvas.smoothing());
        painter.drawImage(QRect(0, 0, side, side),
                          m_sheet->area(QRect(column * cell, current->row * cell, cell, cell)));
        painter.end();
        frames.append(std::move(frame));
    }
    m_canvas.setFrames(std::move(frames), art);
}

void SpritePlayer::draw() {
    const AnimationSpec* current = currentSpec();
    if (!current)
        return;
    m_canvas.showFrame(m_request.reverse ? current->frames - 1 - m_frame : m_frame);
}
