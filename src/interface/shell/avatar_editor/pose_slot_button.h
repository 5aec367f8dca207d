#pragma once

#include <QAbstractButton>
#include <QImage>

// A square of the avatar editor that opens the picture chooser of one pose: a dashed accent
// border (solid under the mouse) around the pose's picture, or a "+" while it has none.
class PoseSlotButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 52;
    static constexpr int kThumbnailSide = 46;

    explicit PoseSlotButton(QWidget* parent = nullptr);

    // The pose's picture as a data URL; empty for none. The picture is decoded off the
    // interface's thread and shows once ready.
    void setImage(const QString& dataUrl);
    bool hasImage() const { return !m_url.isEmpty(); }
    // The thumbnail on show; null while there is none or it is being decoded.
    const QImage& thumbnail() const { return m_thumbnail; }

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_url;
    QImage m_thumbnail;
    bool m_hovered = false;
};
