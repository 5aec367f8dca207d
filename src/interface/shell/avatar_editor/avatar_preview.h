#pragma once

#include "mascot/loaded_sheet.h"
#include "mascot/sprite_player.h"

#include <QList>
#include <QWidget>

class Clock;
class QPushButton;
class SpriteCanvas;

// The avatar editor's preview: the sheet of one stage playing on a checkerboard square, and the
// buttons "Reposo", "Hablar" and "Foco" that pick the animation.
class AvatarPreview final : public QWidget {
    Q_OBJECT
public:
    AvatarPreview(Clock& clock, QWidget* parent = nullptr);
    ~AvatarPreview() override;

    // The square's side in device-independent pixels.
    void setSide(int side);
    // Draws from `sheet` at the square's size and plays the chosen animation from its start.
    void showSheet(SheetPtr sheet);

    const QString& animation() const { return m_animation; }
    SheetPtr sheet() const { return m_sheet; }
    const SpriteCanvas& canvas() const { return *m_canvas; }

signals:
    // The user picked animation `name` (`idle`, `talk` or `focus`).
    void animationChosen(const QString& name);

private:
    class Checkerboard;

    void choose(const QString& name);

    Checkerboard* m_board;
    SpriteCanvas* m_canvas;
    SpritePlayer m_player;
    QList<std::pair<QString, QPushButton*>> m_buttons;
    QString m_animation = QStringLiteral("idle");
    SheetPtr m_sheet;
    int m_side = 0;
};
