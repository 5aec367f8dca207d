#include "text_cut.h"

QString cutText(QStringView text, qsizetype maxUnits) {
    if (text.size() <= maxUnits)
        return text.toString();
    const qsizetype end =
        text[maxUnits].isLowSurrogate() && maxUnits > 0 && text[maxUnits - 1].isHighSurrogate()
            ? maxUnits - 1
            : maxUnits;
    return text.first(end).toString();
}
