#pragma once

#include <QFrame>

class QVBoxLayout;

// A bubble: the painted box with its border, accent ring and hard shadow, holding a column of
// content inside its padding. Widths given here are the box's; the widget is wider by what the
// ring and shadow take outside it. Marked interactive, with no context menu.
class BubbleFrame : public QFrame {
    Q_OBJECT
public:
    explicit BubbleFrame(QWidget* parent = nullptr);

    // The column inside the padding.
    QVBoxLayout* body() const { return m_body; }

    void setPadding(const QMargins& padding);
    // A box exactly this wide.
    void setBoxWidth(int width);
    // A box at most this wide; it shrinks to its content below that.
    void setMaxBoxWidth(int width);
    // A box at most this high.
    void setMaxBoxHeight(int height);
    // The box inside the widget.
    QRect box() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_body;
};
