#include "loaded_sheet.h"

QImage LoadedSheet::area(const QRect& rect) const {
    const QRect kept(rect.topLeft() / shrink, rect.size() / shrink);
    const QImage part = image.copy(kept).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Blocks grow back by repeating their pixel: exactly the sheet as it was drawn.
    return shrink == 1 ? part
                       : part.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
