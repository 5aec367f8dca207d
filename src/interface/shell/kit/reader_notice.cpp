#include "reader_notice.h"

#include "reader_notices.h"

#include <QAccessible>
#include <QWidget>

void announceToReaders(QWidget& notice) {
    if (!notice.isVisible())
        return;
    // Sent for every new notice: one that replaces another is already showing.
    QAccessibleEvent shown(&notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    if (platform::notificationNotice() == platform::NotificationNotice::TextValueEvent) {
        QAccessibleValueChangeEvent said(&notice, notice.accessibleName());
        QAccessible::updateAccessibility(&said);
    }
}
