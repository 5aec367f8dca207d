#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>

class QFontMetrics;
class QLabel;
class QPainter;
class QRect;
class QScrollArea;
class QWidget;

// The shell's look in one place: palette, sizes and spacing, the fonts, the one style sheet the
// shell's widgets share and the painting helpers of the bubbles. Sizes are device-independent
// pixels.
namespace look {

inline const QColor kText{0xf3, 0xec, 0xff};
inline const QColor kMuted{0xb9, 0xa8, 0xd6};
inline const QColor kFill{0x2a, 0x18, 0x40};
inline const QColor kBorder{0x0e, 0x07, 0x16};
inline const QColor kAccent{0xa2, 0x5e, 0xe8};
inline const QColor kDanger{0xff, 0x6b, 0x8a};
inline const QColor kHighlight{0xe9, 0x8b, 0xff};

inline constexpr int kFontPx = 12;
inline constexpr int kTitlePx = 13;
inline constexpr int kBackPx = 14;
inline constexpr int kSmallPx = 11;
inline constexpr int kSemibold = 600;

// A bubble: its box (fill and border) and, outside it, the accent ring and the hard shadow.
inline constexpr int kBorderWidth = 2;
inline constexpr int kRingWidth = 2;
inline constexpr int kShadowOffset = 4;
inline constexpr QMargins kBubblePadding{10, 8, 10, 8};
inline constexpr int kBubbleMaxWidth = 220;
inline constexpr int kSpeechMaxWidth = 230;
inline constexpr int kMenuWidth = 196;
inline constexpr int kMenuPadding = 6;
inline constexpr int kMenuEntrySpacing = 2;
inline constexpr int kPanelWidth = 220;
inline constexpr int kPanelWideWidth = 320;
inline constexpr int kPanelHeaderGap = 6;
inline constexpr int kActionGap = 6;
inline constexpr int kActionsAbove = 8;
// The two-column lists of a panel: a muted term, its value at the right.
inline constexpr int kListAbove = 10;
inline constexpr int kListRowGap = 4;
inline constexpr int kListColumnGap = 10;
// The focus panel: its countdown and its grid of durations.
inline constexpr int kCountdownPx = 28;
inline constexpr int kCountdownMargin = 4;
inline constexpr int kChoiceGap = 6;
inline constexpr int kChoicesAbove = 8;
inline constexpr int kChoicePadding = 6;
inline constexpr qreal kChoiceDetailOpacity = 0.8;
// Sprite size a panel reckons with until the mascot reports its own.
inline constexpr int kDefaultSpritePx = 128;

// What a bubble paints outside its box: the ring on every side, the shadow further right and down.
QMargins bubbleOutside();

// The system's colour emoji font ("Noto Color Emoji", "Segoe UI Emoji", ...), or none.
const QString& emojiFamily();

// The shell's font at `pixelSize`: "Segoe UI", then the system's interface font, then the colour
// emoji font, so emoji come out in colour wherever the text fonts lack them.
QFont font(int pixelSize = kFontPx, int weight = QFont::Normal);

// The style sheet of every control in the shell; the controls pick their rules with the dynamic
// property "look" ("entry", "danger", "close", "pill", "muted", "term").
const QString& styleSheet();

// Gives `widget` the shell's font and style sheet.
void apply(QWidget& widget);

// A label of plain text that cannot be selected and shows no context menu, styled by `lookName`
// ("muted", "term", or empty for none).
QLabel* plainLabel(const QString& text, const QString& lookName, QWidget* parent);

// Makes `area` scroll vertically only, over the bubble's own fill, with no context menu.
void makeVerticalScroller(QScrollArea& area);

// Paints a bubble whose box is `box`: the shadow, the ring, the border and the fill.
void paintBubble(QPainter& painter, const QRect& box);

// Width of `text` with every digit in a cell as wide as the widest digit, so numbers that change
// keep their place.
int tabularWidth(const QFontMetrics& metrics, const QString& text);
// Draws `text` right-aligned in `rect`, vertically centred, with digits of equal width.
void drawTabularRight(QPainter& painter, const QRect& rect, const QString& text);
// Draws `text` centred in `rect`, with digits of equal width.
void drawTabularCentred(QPainter& painter, const QRect& rect, const QString& text);

}  // namespace look
