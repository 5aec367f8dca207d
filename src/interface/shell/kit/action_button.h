#pragma once

#include <QPushButton>

class QPainter;

// A button of a bubble's action row, painted: accent fill, text in the border colour, semibold,
// a hard 2 px shadow, 15 % brighter under the mouse. The secondary kind is transparent with a thin
// accent border and text in the normal colour.
class ActionButton : public QPushButton {
    Q_OBJECT
public:
    explicit ActionButton(const QString& label, QWidget* parent = nullptr);

    void setSecondary(bool secondary);
    bool isSecondary() const { return m_secondary; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints the shadow and the box inside the widget, sets the pen for the text and returns the
    // box.
    QRect paintBox(QPainter& painter) const;
    // Room the shadow takes at the right and the bottom.
    static constexpr int kShadow = 2;

private:
    bool m_secondary = false;
};
