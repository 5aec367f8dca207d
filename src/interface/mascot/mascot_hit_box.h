#pragma once

#include <QWidget>

// The part of the mascot that takes the mouse, laid over the character's art: the primary
// button picks the mascot up, a right click asks for the menu and never opens any other. It
// paints nothing; the canvas below makes the art's box solid to the mouse.
class MascotHitBox final : public QWidget {
    Q_OBJECT
public:
    explicit MascotHitBox(QWidget* parent = nullptr);

signals:
    void pressed();
    void contextMenuRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
