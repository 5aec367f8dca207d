/*
 * Wraps plain text with QTextLayout. Measuring, splitting and painting all go through one helper,
 * so a height reckoned for a width is the height drawn at that width. ParagraphLabel uses it both
 * for its layout height and for its painting, in place of QLabel's own wrapping.
 */
#include "wrapped_paragraph.h"

#include "emoji_ranges.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace wrapped_paragraph {

namespace {

// Lays `layout` out in lines `width` wide; the height they take.
qreal layOut(QTextLayout& layout, int width) {
    // Formats and wrap mode shape the lines, so both are set before beginLayout.
    layout.setFormats(emojiRanges(layout.text(), layout.font()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Margins can leave a narrow label a width of 0 or less; it then wraps as if 1 pixel wide.
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

}  // namespace

int height(const QFont& font, const QString& text, int width) {
    QTextLayout layout(text, font);
    // Rounded up, so that a height of 30.2 becomes 31 and the last line is not clipped.
    return static_cast<int>(std::ceil(layOut(layout, width)));
}

QStringList lines(const QFont& font, const QString& text, int width) {
    QTextLayout layout(text, font);
    layOut(layout, width);
    QStringList out;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        out.append(text.mid(line.textStart(), line.textLength()));
    }
    return out;
}

void paint(QPainter& painter, const QRect& rect, const QString& text) {
    QTextLayout layout(text, painter.font());
    layOut(layout, rect.width());
    layout.draw(&painter, rect.topLeft());
}

}  // namespace wrapped_paragraph

int ParagraphLabel::heightForWidth(int width) const {
    // These are the margins that contentsRect() leaves out in paintEvent, so the text is measured
    // at the width it is painted at.
    const QMargins margins = contentsMargins();
    return wrapped_paragraph::height(font(), text(), width - margins.left() - margins.right()) +
           margins.top() + margins.bottom();
}

void ParagraphLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    wrapped_paragraph::paint(painter, contentsRect(), text());
}
