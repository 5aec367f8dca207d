#pragma once

#include <QWidget>

// The part of the mascot that takes the mouse, laid over the character's art: the primary
// button picks the mascot up, a right click asks for the menu and never opens any other.
class MascotHitBox final : public QWidget {
    Q_OBJECT
public:
    explicit MascotHitBox(QWidget* parent = nullptr);

signals:
    void pressed();
    void contextMenuRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
