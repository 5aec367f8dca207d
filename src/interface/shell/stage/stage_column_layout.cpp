/*
 * Places the stage's children in one column, with the mascot kept apart from the other items. To
 * Qt the mascot is the last index, whatever its place on screen. A change of items, mascot or
 * StageLayout only invalidates the layout; setGeometry() then takes the shown items in column
 * order and stacks them from the top down or from the bottom up.
 */
#include "stage_column_layout.h"

#include "placement/pixel_rounding.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr int kSpacing = 6;
constexpr int kBottomGap = 4;
constexpr int kSideInset = 8;

// The hinted width is cut to the stage's, but never below the item's minimum: with a hint of 300
// in a stage of 240, a minimum of 100 gives 240 and one of 260 gives 260. The height is asked for
// at that final width, since wrapped text grows taller as it narrows.
QSize columnSize(QLayoutItem* item, int width) {
    const QSize hint = item->sizeHint();
    const int w = std::max(std::min(hint.width(), width), item->minimumSize().width());
    return {w, item->hasHeightForWidth() ? item->heightForWidth(w) : hint.height()};
}

// The shift of a child other than the mascot: as far as `x`, but at least 8 pixels inside both
// sides. A child too wide for that keeps its left edge 8 pixels in.
qreal clampedShift(qreal x, int stageWidth, int childWidth) {
    // A child 200 wide in a stage of 300 may move 50 - 8 = 42 either way, so an `x` of 60 becomes
    // 42. At 290 wide, `allowed` is 5 - 8 = -3 and the outer max gives 3 for every `x`: the left
    // edge lands at 5 + 3 = 8.
    const qreal allowed = (stageWidth - childWidth) / 2.0 - kSideInset;
    return std::max(-allowed, std::min(x, allowed));
}

}  // namespace

StageColumnLayout::StageColumnLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

StageColumnLayout::~StageColumnLayout() {
    // Deletes the layout items, not the widgets they wrap.
    qDeleteAll(m_items);
    delete m_mascot;
}

void StageColumnLayout::setMascot(QWidget* mascot) {
    delete m_mascot;
    m_mascot = nullptr;
    if (mascot) {
        addChildWidget(mascot);
        m_mascot = new QWidgetItem(mascot);
    }
    invalidate();
}

void StageColumnLayout::setStageLayout(const StageLayout& layout) {
    m_layout = layout;
    invalidate();
}

void StageColumnLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
    invalidate();
}

// Qt walks a layout until it gets null, so the index after the last item must return null; without
// a mascot, that is index m_items.size().
QLayoutItem* StageColumnLayout::itemAt(int index) const {
    if (index >= 0 && index < m_items.size())
        return m_items.at(index);
    return index == m_items.size() ? m_mascot : nullptr;
}

// Ownership of the item passes to the caller. The slot is emptied at the same time, so the
// destructor cannot delete the mascot's item a second time.
QLayoutItem* StageColumnLayout::takeAt(int index) {
    QLayoutItem* taken = nullptr;
    if (index >= 0 && index < m_items.size())
        taken = m_items.takeAt(index);
    else if (index == m_items.size())
        taken = std::exchange(m_mascot, nullptr);
    if (taken)
        invalidate();
    return taken;
}

int StageColumnLayout::count() const {
    return static_cast<int>(m_items.size()) + (m_mascot ? 1 : 0);
}

QSize StageColumnLayout::sizeHint() const {
    QSize size(0, kBottomGap);
    for (QLayoutItem* item : shownInColumnOrder()) {
        const QSize hint = item->sizeHint();
        size.setWidth(std::max(size.width(), hint.width()));
        size.rheight() += hint.height() + kSpacing;
    }
    return size;
}

// The stage takes whatever size the window has; what does not fit overflows.
QSize StageColumnLayout::minimumSize() const {
    return {0, 0};
}

void StageColumnLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QList<QLayoutItem*> column = shownInColumnOrder();
    const auto place = [&](QLayoutItem* item, QSize size, qreal top) {
        const qreal shift =
            item == m_mascot ? m_layout.x : clampedShift(m_layout.x, rect.width(), size.width());
        // Centred, then shifted. The mascot's shift is not clamped, so it can stand nearer to a
        // side than the other children.
        const qreal left = rect.x() + (rect.width() - size.width()) / 2.0 + shift;
        item->setGeometry(QRect(QPoint(roundHalfUp(left), roundHalfUp(top)), size));
    };
    if (m_layout.below) {
        qreal top = rect.y() + m_layout.top;
        for (QLayoutItem* item : column) {
            const QSize size = columnSize(item, rect.width());
            place(item, size, top);
            top += size.height() + kSpacing;
        }
    } else {
        // With a height of 400 and `under` 20, the mascot's lower edge is at 400 - 4 - 20 = 376.
        // If it is 100 tall its top is at 276, and the next item ends at 270. Walking upwards from
        // the mascot makes a column that is too tall run over the top, while the mascot keeps its
        // place.
        qreal bottom = rect.y() + rect.height() - kBottomGap - m_layout.under;
        for (auto it = column.crbegin(); it != column.crend(); ++it) {
            const QSize size = columnSize(*it, rect.width());
            place(*it, size, bottom - size.height());
            bottom -= size.height() + kSpacing;
        }
    }
}

// A hidden widget's item counts as empty unless it retains its size, so hidden views leave no gap
// in the column.
QList<QLayoutItem*> StageColumnLayout::shownInColumnOrder() const {
    QList<QLayoutItem*> column;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            column.append(item);
    }
    if (m_mascot && !m_mascot->isEmpty()) {
        if (m_layout.below)
            column.prepend(m_mascot);
        else
            column.append(m_mascot);
    }
    return column;
}
