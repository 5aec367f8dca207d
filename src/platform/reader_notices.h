#pragma once

namespace platform {

// How a screen reader learns that a notification appeared. Through AT-SPI (Linux) a reader
// announces an object with the notification role as soon as it shows. UI Automation (Windows)
// has no such role: a reader hears only a notification event, which Qt raises for a change of an
// object's value to a text.
enum class NotificationNotice { Showing, TextValueEvent };

NotificationNotice notificationNotice();

}  // namespace platform
