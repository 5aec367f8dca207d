/*
 * Finds each emoji presentation selector in the text and returns a range that sets it and the
 * character before it in the emoji family. The list is empty if the text has no selector or no
 * emoji family is known.
 */
#include "emoji_ranges.h"

#include "look.h"

namespace {

constexpr char16_t kEmojiPresentation = 0xFE0F;

}  // namespace

QList<QTextLayout::FormatRange> emojiRanges(const QString& text, const QFont& font) {
    QList<QTextLayout::FormatRange> ranges;
    if (!text.contains(QChar(kEmojiPresentation)) || look::emojiFamily().isEmpty())
        return ranges;
    QFont emoji = font;
    emoji.setFamilies({look::emojiFamily()});
    QTextCharFormat format;
    format.setFont(emoji, QTextCharFormat::FontPropertiesSpecifiedOnly);
    // Starts at 1, as a selector at the very start has no character before it.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text.at(i) != QChar(kEmojiPresentation))
            continue;
        // The character before the selector, a surrogate pair included.
        const qsizetype start = i >= 2 && text.at(i - 1).isLowSurrogate() &&
                                        text.at(i - 2).isHighSurrogate()
                                    ? i - 2
                                    : i - 1;
        // A selector at index 2 after a surrogate pair gives start 0 and length 3; after a single
        // unit it gives start 1 and length 2.
        ranges.append({static_cast<int>(start), static_cast<int>(i + 1 - start), format});
    }
    return ranges;
}
