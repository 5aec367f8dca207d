#pragma once

#include "animation_request.h"
#include "loaded_sheet.h"
#include "mascot_scale.h"
#include "pixel_ratio_watch.h"
#include "sprite_player.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class Clock;
class MascotHitBox;
class SheetLoader;
class SpriteCanvas;

// Shows the mascot: the sheet of the current stage, drawn as large as the size setting and the
// display ask for, with a hit box over the character that starts a window drag on a press and
// asks for the menu on a right click. The view is a square of the sprite size, and 0 × 0 until
// the first sheet has loaded.
class MascotView final : public QWidget {
    Q_OBJECT
public:
    MascotView(SheetLoader& loader, Clock& clock, QWidget* parent = nullptr);
    ~MascotView() override;

    // The stage whose sheet is shown; a change loads it.
    void setSpecies(const QString& species);
    // The user's mascot size, 50 to 200 %.
    void setSizePercent(double percent);
    // Bumped whenever the custom avatar changes; any change loads the sheet again.
    void setAvatarVersion(int version);
    // Plays `request`, restarting it; a new request asking for the same animation plays it
    // anew, handing the same request again changes nothing.
    void setAnimation(AnimationRequestPtr request);

    SheetPtr sheet() const { return m_sheet; }
    const SpriteCanvas& canvas() const { return *m_canvas; }
    const SpritePlayer& player() const { return m_player; }
    // None before the first sheet.
    QWidget* hitBox() const;

signals:
    // The sprite size in device-independent pixels, whenever the drawing scale changes, also when
    // the size stays the same but the display's ratio changed.
    void spriteSizeChanged(double spriteSize);
    // The primary button went down on the mascot: the window should follow the pointer now.
    void dragRequested();
    // A right click on the mascot.
    void menuRequested();
    // Laid out for a new sheet or size: the interactive rectangles stand where they will be shown.
    void laidOut();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadSheet();
    void applyScale();
    void layOut();
    void followWindow();
    void updateVisibility();

    SheetLoader& m_loader;
    QString m_species;
    double m_sizePercent = 100;
    int m_avatarVersion = 0;
    AnimationRequestPtr m_animation;

    // Counts sheet requests, so that the result of an older one is recognised and dropped.
    quint64 m_loadRequest = 0;
    SheetPtr m_sheet;
    // The stage of the sheet on show: its size factor goes with the art, not with a stage
    // whose sheet is still loading.
    QString m_sheetSpecies;
    SheetPtr m_drawnSheet;
    MascotScale m_scale;

    SpriteCanvas* m_canvas;
    MascotHitBox* m_hitBox = nullptr;
    SpritePlayer m_player;
    PixelRatioWatch m_ratioWatch;
    QPointer<QWidget> m_window;
    bool m_windowShown = false;
};
