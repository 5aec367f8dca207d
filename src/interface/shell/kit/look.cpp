/*
 * Supplies the shell's widgets with a shared font and style sheet, and paints bubbles and numbers
 * by hand. The emoji family, the system family and the sheet are worked out on first use and kept,
 * so fonts installed later go unnoticed. Numbers are measured and drawn through the same splitter
 * of text into digits and other runs, which keeps the two in agreement. The font database needs
 * the GUI application to exist, so the font functions must not run before it.
 */
#include "look.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace look {

namespace {

QString rgb(const QColor& color) {
    return color.name(QColor::HexRgb);
}

QString buildStyleSheet() {
    // Fonts are set on the widgets themselves, so the emoji fallback stays. Buttons draw no fill or
    // border unless a rule below gives them one.
    QString sheet = QStringLiteral(
        "QLabel { background: transparent; color: %1; }"
        "QLabel[look=\"muted\"], QLabel[look=\"term\"] { color: %2; }"
        "QLabel[look=\"muted\"] { margin-top: 8px; }"
        "QPushButton { background: transparent; border: none; color: %1; padding: 0px; }"
        "QPushButton[look=\"entry\"], QPushButton[look=\"danger\"] {"
        "  text-align: left; padding: 6px 8px; }"
        "QPushButton[look=\"entry\"]:hover, QPushButton[look=\"entry\"]:focus,"
        "QPushButton[look=\"danger\"]:focus { background: %3; }"
        "QPushButton[look=\"danger\"]:hover { background: %4; color: %5; }"
        "QPushButton[look=\"close\"] { padding: 0px 6px; border: 1px solid transparent; }"
        "QPushButton[look=\"close\"]:hover { color: %3; }"
        "QPushButton[look=\"close\"]:focus { border-color: %3; }"
        "QPushButton[look=\"pill\"] { padding: 4px 10px; }"
        "QScrollArea { background: transparent; border: none; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0px; }"
        "QScrollBar::handle:vertical { background: %3; min-height: 16px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
    // The arguments follow the marker numbers, so their order is part of the sheet: %4 is the fill
    // of a hovered danger button and %5 the dark text on it.
    return sheet.arg(rgb(kText), rgb(kMuted), rgb(kAccent), rgb(kDanger), rgb(kBorder));
}

int widestDigit(const QFontMetrics& metrics) {
    int widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

// Calls `visit` for each ASCII digit on its own and for each run of other text between them.
template <typename Visit>
void forEachRun(const QString& text, Visit visit) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        if (character < u'0' || character > u'9')
            continue;
        // Text gathered since the last digit goes out first, so the runs arrive in reading order:
        // "1:05" gives "1", ":", "0", "5".
        if (i > start)
            visit(QStringView(text).mid(start, i - start), false);
        visit(QStringView(text).mid(i, 1), true);
        start = i + 1;
    }
    if (start < text.size())
        visit(QStringView(text).mid(start), false);
}

// Draws `text` from `x` on, in the height of `rect`, with digits of equal width.
void drawTabularFrom(QPainter& painter, int x, const QRect& rect, const QString& text) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int digit = widestDigit(metrics);
    forEachRun(text, [&](QStringView run, bool isDigit) {
        // `x` is this function's own copy and moves on by the width of each run; a narrow digit is
        // centred in a cell as wide as the widest one.
        const int width = isDigit ? digit : metrics.horizontalAdvance(run.toString());
        painter.drawText(QRect(x, rect.top(), width, rect.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, run.toString());
        x += width;
    });
}

}  // namespace

QMargins bubbleOutside() {
    // The ring reaches 2 out of the box and the shadow 4, so the margins are 2 at the left and
    // top, 4 at the right and bottom.
    const int shadowReach = std::max(kRingWidth, kShadowOffset);
    return {kRingWidth, kRingWidth, shadowReach, shadowReach};
}

const QString& emojiFamily() {
    // The first installed candidate wins; an empty name means none, which font() checks before it
    // adds the family.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& candidate : {QStringLiteral("Noto Color Emoji"),
                                        QStringLiteral("Segoe UI Emoji"),
                                        QStringLiteral("Apple Color Emoji")})
            if (installed.contains(candidate))
                return candidate;
        return QString();
    }();
    return family;
}

QFont font(int pixelSize, int weight) {
    // The system font by the family it really resolves to: a generic name such as "Sans Serif"
    // matches no family in a list, and the emoji font, which has digits and a space, would then
    // draw them.
    static const QString systemFamily =
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    QFont result;
    QStringList families{QStringLiteral("Segoe UI"), systemFamily};
    if (!emojiFamily().isEmpty())
        families.append(emojiFamily());
    result.setFamilies(families);
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(pixelSize);
    result.setWeight(static_cast<QFont::Weight>(weight));
    return result;
}

const QString& styleSheet() {
    static const QString sheet = buildStyleSheet();
    return sheet;
}

void apply(QWidget& widget) {
    widget.setFont(font());
    widget.setStyleSheet(styleSheet());
}

QLabel* plainLabel(const QString& text, const QString& lookName, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Set before the label is first shown, so the style sheet's selectors find it when the label
    // is polished; a later change would need a repolish.
    if (!lookName.isEmpty())
        label->setProperty("look", lookName);
    // Keeps markup in the text from being interpreted, as QLabel's automatic format would do.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setContextMenuPolicy(Qt::PreventContextMenu);
    return label;
}

void paintBubble(QPainter& painter, const QRect& box) {
    // Painted back to front: the ring covers the shadow except for a strip 2 pixels wide at the
    // right and bottom, and the fill leaves 2 pixels of border around it.
    painter.fillRect(box.translated(kShadowOffset, kShadowOffset), kBorder);
    painter.fillRect(box.marginsAdded(QMargins(kRingWidth, kRingWidth, kRingWidth, kRingWidth)),
                     kAccent);
    painter.fillRect(box, kBorder);
    painter.fillRect(
        box.marginsRemoved(QMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth)),
        kFill);
}

// `metrics` must come from the font used for drawing, or the alignment is off. With digits 7 wide
// and a colon of 3, "1:05" measures 7 + 3 + 7 + 7 = 24.
int tabularWidth(const QFontMetrics& metrics, const QString& text) {
    const int digit = widestDigit(metrics);
    int width = 0;
    forEachRun(text, [&](QStringView run, bool isDigit) {
        width += isDigit ? digit : metrics.horizontalAdvance(run.toString());
    });
    return width;
}

void drawTabularRight(QPainter& painter, const QRect& rect, const QString& text) {
    // QRect::right() is left + width - 1, hence the + 1: a rect from 10 with width 100 ends at
    // 110, so text 30 wide starts at 80.
    drawTabularFrom(painter, rect.right() + 1 - tabularWidth(painter.fontMetrics(), text), rect,
                    text);
}

void drawTabularCentred(QPainter& painter, const QRect& rect, const QString& text) {
    const int width = tabularWidth(painter.fontMetrics(), text);
    // Text wider than the rect gets a negative offset and sticks out on both sides.
    drawTabularFrom(painter, rect.left() + (rect.width() - width) / 2, rect, text);
}

void makeVerticalScroller(QScrollArea& area) {
    // The content is resized to follow the viewport's width; with the horizontal bar off, it has
    // to be able to shrink that far to be seen whole.
    area.setWidgetResizable(true);
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.viewport()->setAutoFillBackground(false);
    area.setContextMenuPolicy(Qt::PreventContextMenu);
    area.verticalScrollBar()->setContextMenuPolicy(Qt::PreventContextMenu);
    // The area is no control of its own: Tab goes straight to what it holds, and it scrolls to
    // whatever takes the focus.
    area.setFocusPolicy(Qt::NoFocus);
}

}  // namespace look
