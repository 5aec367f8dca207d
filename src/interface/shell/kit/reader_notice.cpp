/*
 * Raises accessibility events for a visible notice: a show event if it was already up, then a
 * value change where the platform wants one.
 */
#include "reader_notice.h"

#include "reader_notices.h"

#include <QAccessible>
#include <QWidget>

void announceToReaders(QWidget& notice, bool appeared) {
    if (!notice.isVisible())
        return;
    if (!appeared) {
        QAccessibleEvent shown(&notice, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    // Sent for new and reused notices alike.
    if (platform::notificationNotice() == platform::NotificationNotice::TextValueEvent) {
        QAccessibleValueChangeEvent said(&notice, notice.accessibleName());
        QAccessible::updateAccessibility(&said);
    }
}
