#pragma once

#include <QImage>
#include <QWidget>

// A transparent widget showing an image of its own pixel size, one image pixel per device pixel.
// A player draws into the image; the widget never takes the mouse.
class SpriteCanvas final : public QWidget {
public:
    explicit SpriteCanvas(QWidget* parent = nullptr);

    // Gives the image a new pixel size, cleared. Nothing happens when the size is unchanged.
    void setPixelSize(QSize size);
    QSize pixelSize() const { return m_image.size(); }

    // Whether the image is resampled smoothly when drawn scaled, by the player and on screen.
    void setSmoothing(bool smooth) { m_smoothing = smooth; }
    bool smoothing() const { return m_smoothing; }

    const QImage& image() const { return m_image; }
    // For drawing a frame; call update() afterwards.
    QImage& image() { return m_image; }

    // The image's size in device-independent pixels at this widget's device pixel ratio.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    bool m_smoothing = false;
};
