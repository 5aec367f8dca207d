/*
 * Measures everything around the list by laying out the whole content and taking the list's own
 * height back off; when that rest needs more than the room, the result is negative.
 */
#include "panel_room.h"

#include <QLayout>
#include <QWidget>

int roomLeftForList(const QWidget& content, int listHeight, int room) {
    const QLayout* layout = content.layout();
    if (layout == nullptr)
        return room;
    const int width = content.width() > 0 ? content.width() : content.sizeHint().width();
    const int whole = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                  : layout->totalSizeHint().height();
    return room - (whole - listHeight);
}
