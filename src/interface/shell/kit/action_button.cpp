/*
 * Draws the button by hand instead of through the style: `sizeHint` reserves padding and shadow
 * around the text, `paintBox` fills the shadow and the box and leaves the pen ready, and
 * `paintEvent` then writes the text. `paintBox` must therefore run before the text is drawn.
 */
#include "action_button.h"

#include "accessible_roles.h"
#include "look.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr QMargins kPadding{10, 4, 10, 4};

QColor brighter(const QColor& color) {
    // Whole-number arithmetic capped at 255: 200 becomes 230, while 230 would give 264 and becomes
    // 255. A channel of 0 stays 0.
    const auto lift = [](int channel) { return std::min(255, channel * 115 / 100); };
    return QColor(lift(color.red()), lift(color.green()), lift(color.blue()));
}

}  // namespace

ActionButton::ActionButton(const QString& label, QWidget* parent) : QPushButton(label, parent) {
    // Read without its emoji; a label without any is read as it shows, also after a change.
    if (accessibleText(label) != label)
        setAccessibleName(accessibleText(label));
    setFont(look::font(look::kFontPx, look::kSemibold));
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(true);  // Enter presses it when it has the keyboard focus
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_Hover);
}

void ActionButton::setSecondary(bool secondary) {
    m_secondary = secondary;
    setFont(look::font(look::kFontPx, secondary ? QFont::Normal : look::kSemibold));
    // The change of font weight can change the text's width, so the layout must ask for the size
    // again.
    updateGeometry();
    update();
}

QSize ActionButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // A text 50 wide and 16 high gives 72 by 26: 20 and 8 of padding, then 2 each way for the
    // shadow.
    return QSize(metrics.horizontalAdvance(text()), metrics.height())
        .grownBy(kPadding + QMargins(0, 0, kShadow, kShadow));
}

QSize ActionButton::minimumSizeHint() const {
    return sizeHint();
}

void ActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect box = paintBox(painter);
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

QRect ActionButton::paintBox(QPainter& painter) const {
    const QRect box = rect().marginsRemoved(QMargins(0, 0, kShadow, kShadow));
    // Keyboard focus lights the button as the mouse does; no other focus mark is painted here.
    const bool hovered = underMouse() || hasFocus();
    painter.fillRect(box.translated(kShadow, kShadow), look::kBorder);
    if (m_secondary) {
        // The shadow shows only outside the box, as the box itself is see-through.
        const QRect inner = box.marginsRemoved(QMargins(1, 1, 1, 1));
        painter.fillRect(box, hovered ? brighter(look::kAccent) : look::kAccent);
        painter.fillRect(inner, look::kFill);
        painter.setPen(hovered ? brighter(look::kText) : look::kText);
    } else {
        painter.fillRect(box, hovered ? brighter(look::kAccent) : look::kAccent);
        painter.setPen(look::kBorder);
    }
    return box;
}
