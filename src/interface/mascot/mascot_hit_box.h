#pragma once

#include <QWidget>

#include <functional>

// The part of the mascot that takes the mouse, laid over the character's art: the primary
// button picks the mascot up, a right click asks for the menu and never opens any other.
class MascotHitBox final : public QWidget {
public:
    explicit MascotHitBox(QWidget* parent = nullptr);

    void setOnPress(std::function<void()> onPress) { m_onPress = std::move(onPress); }
    void setOnContextMenu(std::function<void()> onContextMenu) {
        m_onContextMenu = std::move(onContextMenu);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<void()> m_onPress;
    std::function<void()> m_onContextMenu;
};
