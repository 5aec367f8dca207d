/*
 * Prepares message text for speech by dropping emoji code points, then placeholders, and last
 * tidying the white space they leave behind.
 */
#include "speech_text.h"

#include "placeholders.h"

#include <unicode/uchar.h>

namespace {

bool isSpokenCodePoint(char32_t c) {
    constexpr char32_t kVariationSelector16 = 0xFE0F;
    constexpr char32_t kZeroWidthJoiner = 0x200D;
    // Extended_Pictographic rather than the Emoji property, which also covers the digits, # and *.
    return c != kVariationSelector16 && c != kZeroWidthJoiner &&
           !u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC);
}

}  // namespace

QString withoutEmoji(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        // A pair is judged as one code point and kept or dropped whole; a lone surrogate falls to
        // the branch below.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const QChar low = text[++i];
            if (isSpokenCodePoint(QChar::surrogateToUcs4(unit, low))) {
                kept += unit;
                kept += low;
            }
        } else if (isSpokenCodePoint(unit.unicode())) {
            kept += unit;
        }
    }
    return kept;
}

QString speechText(const QString& text) {
    return removePlaceholders(withoutEmoji(text)).simplified();
}
