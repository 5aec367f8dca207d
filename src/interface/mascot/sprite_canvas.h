#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <memory>

namespace platform {
class WindowFrames;
}

// A transparent widget showing one of a set of equal square frames, one image pixel per device
// pixel. The player prepares the frames once per animation, so showing the next one costs a
// copy and a repaint of the part of it that differs from the frame before (of the part that
// ever holds art, for a jump). The widget never takes the mouse.
class SpriteCanvas final : public QWidget {
public:
    // What shows through the frame's transparent pixels: nothing (the window's own transparency,
    // as for the mascot) or whatever its parent painted (as for a preview on a panel).
    enum class Backdrop { Nothing, Parent };

    explicit SpriteCanvas(QWidget* parent = nullptr, Backdrop backdrop = Backdrop::Nothing);
    ~SpriteCanvas() override;

    // Lets the window system keep the frames and show each by a copy of its own, where it can:
    // a frame then costs no painting and no pixels sent. Only for a canvas with nothing behind
    // it and nothing over it in its window; otherwise, and where the window system cannot, the
    // frames are painted as usual.
    void setKeptByWindowSystem(bool kept);

    // Square frames of one size; only `art`, a rectangle of a frame in its pixels, is repainted
    // when the frame changes. No frames show nothing.
    void setFrames(QList<QImage> frames, QRect art);
    void showFrame(int index);

    QSize pixelSize() const { return m_frames.isEmpty() ? QSize(0, 0) : m_frames[0].size(); }
    // The frame on show, marked with this widget's device pixel ratio; null when there is none.
    QImage image() const { return m_frames.value(m_frame); }

    // Whether the frame is resampled smoothly when drawn at another size than its own.
    void setSmoothing(bool smooth) { m_smoothing = smooth; }
    bool smoothing() const { return m_smoothing; }

    // The frame's size in device-independent pixels at this widget's device pixel ratio.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showKept(QRect changed);
    QRect shownInWindow() const;

    QList<QImage> m_frames;
    int m_frame = 0;
    QRect m_art;
    // m_changes[i]: the rectangle around where frame i and the next one differ, in frame pixels.
    QList<QRect> m_changes;
    Backdrop m_backdrop;
    bool m_smoothing = false;
    bool m_keptByWindowSystem = false;
    std::unique_ptr<platform::WindowFrames> m_kept;
    WId m_keptWindow = 0;
};
