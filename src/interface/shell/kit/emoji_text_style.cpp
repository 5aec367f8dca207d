/*
 * Draws control texts that contain emoji through a QTextLayout, so that the font ranges found by
 * emojiRanges can apply to single characters; texts without such ranges go to the base style.
 * Alignment and colour are worked out here, since that path bypasses the base style.
 */
#include "emoji_text_style.h"

#include "emoji_ranges.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

void EmojiTextStyle::drawItemText(QPainter* painter, const QRect& rect, int flags,
                                  const QPalette& palette, bool enabled, const QString& text,
                                  QPalette::ColorRole textRole) const {
    const QList<QTextLayout::FormatRange> emoji = emojiRanges(text, painter->font());
    // Several lines and mnemonics are left to the platform's style; the shell has neither.
    if (emoji.isEmpty() || text.contains(QLatin1Char('\n')) ||
        ((flags & Qt::TextShowMnemonic) != 0 && text.contains(QLatin1Char('&')))) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    QTextLayout layout(text, painter->font());
    QTextOption option;
    // With wrapping off the whole text fits in one line, so a single createLine call covers it.
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(emoji);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const QSize size(static_cast<int>(std::ceil(line.naturalTextWidth())),
                     static_cast<int>(std::ceil(line.height())));
    // Only the alignment bits of `flags` count here; with none set, the text starts at the top
    // left of `rect`.
    const QRect placed = alignedRect(Qt::LeftToRight,
                                     Qt::Alignment(flags & int(Qt::AlignHorizontal_Mask |
                                                               Qt::AlignVertical_Mask)),
                                     size, rect);
    painter->save();
    // NoRole keeps the painter's current pen; a role's pen is undone by the restore below.
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(enabled ? QPalette::Current : QPalette::Disabled,
                                           textRole),
                             painter->pen().widthF()));
    layout.draw(painter, placed.topLeft());
    painter->restore();
}
