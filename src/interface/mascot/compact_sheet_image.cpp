#include "compact_sheet_image.h"

#include <QHash>

namespace {

constexpr int kMaxPaletteColours = 256;

}  // namespace

QImage compactSheetImage(const QImage& image) {
    // Qt's own conversion to indices approximates the colours; this one keeps them exact.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, uchar> index;
    QList<QRgb> palette;
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    // Pixel art comes in runs of one colour: the last one found is tried first.
    QRgb lastColour = 0;
    uchar lastIndex = 0;
    bool anyYet = false;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            // Fully transparent pixels are all one colour, whatever they hold underneath.
            const QRgb colour = qAlpha(in[x]) == 0 ? 0 : in[x];
            if (anyYet && colour == lastColour) {
                out[x] = lastIndex;
                continue;
            }
            auto it = index.constFind(colour);
            if (it == index.constEnd()) {
                if (palette.size() == kMaxPaletteColours)
                    return argb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                it = index.insert(colour, static_cast<uchar>(palette.size()));
                palette.append(colour);
            }
            out[x] = *it;
            lastColour = colour;
            lastIndex = *it;
            anyYet = true;
        }
    }
    indexed.setColorTable(palette);
    return indexed;
}

int uniformBlockSize(const QImage& image, int block) {
    if (block <= 1 || image.width() % block != 0 || image.height() % block != 0)
        return 1;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        const auto* blockTop = reinterpret_cast<const QRgb*>(argb.constScanLine(y - y % block));
        for (int x = 0; x < argb.width(); ++x) {
            if (line[x] != blockTop[x - x % block])
                return 1;
        }
    }
    return block;
}
