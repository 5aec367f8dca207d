#pragma once

#include "placement/stage_layout.h"

#include <QWidget>

class StageColumnLayout;

// The stage: fills the main window (the owner sizes it so) and holds the mascot with its bubble,
// menu and panels in one column laid out by the placement's StageLayout. It paints nothing
// itself, so the transparent window stays transparent around its children.
class StageWidget final : public QWidget {
    Q_OBJECT
public:
    explicit StageWidget(QWidget* parent = nullptr);

    void setMascot(QWidget* mascot);
    // A bubble, menu or panel, stacked above the mascot in the order added.
    void addItem(QWidget* item);
    // Lays the children out at once; `hidden` makes the whole stage invisible.
    void setStageLayout(const StageLayout& layout);
    // The stage stays invisible until the window stands where it belongs: the window shows at
    // a place of the system's choosing first.
    void setPlaced();
    const StageLayout& stageLayout() const { return m_layout; }

signals:
    // After every new layout, once the children stand at their new places.
    void layoutApplied();

private:
    StageColumnLayout* m_column;
    StageLayout m_layout;
    bool m_placed = false;
};
