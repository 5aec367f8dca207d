#pragma once

#include <QPushButton>

// A button of a bubble's action row, painted: accent fill, text in the border colour, semibold,
// a hard 2 px shadow, 15 % brighter under the mouse. The secondary kind is transparent with a thin
// accent border and text in the normal colour.
class ActionButton final : public QPushButton {
    Q_OBJECT
public:
    explicit ActionButton(const QString& label, QWidget* parent = nullptr);

    void setSecondary(bool secondary);
    bool isSecondary() const { return m_secondary; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_secondary = false;
};
