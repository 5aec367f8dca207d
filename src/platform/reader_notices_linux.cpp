/*
 * Gives the same fixed answer whatever screen reader is running.
 */
#include "reader_notices.h"

namespace platform {

NotificationNotice notificationNotice() {
    return NotificationNotice::Showing;
}

}  // namespace platform
