#pragma once

#include "placement/stage_layout.h"

#include <QLayout>
#include <QList>

// The stage's column: children centred horizontally, 6 pixels apart. Normally packed to the
// bottom with the mascot last and 4 + `under` pixels under it; with `below`, packed to the top
// from `top` with the mascot first, so bubbles hang under it. The mascot is shifted sideways by
// `x`; every other child by the same amount, but never closer than 8 pixels to a side.
class StageColumnLayout final : public QLayout {
public:
    explicit StageColumnLayout(QWidget* parent = nullptr);
    ~StageColumnLayout() override;

    // Replaces the earlier mascot, which is left to its owner.
    void setMascot(QWidget* mascot);
    void setStageLayout(const StageLayout& layout);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> shownInColumnOrder() const;

    QList<QLayoutItem*> m_items;  // bubbles, menu, panels, top to bottom
    QLayoutItem* m_mascot = nullptr;
    StageLayout m_layout;
};
