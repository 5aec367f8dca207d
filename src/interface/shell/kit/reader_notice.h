#pragma once

class QWidget;

// Tells screen readers of a notice that just showed, by the notice's accessible name, also while
// another program is active. `notice` has the notification role (installAccessibleRoles); a
// notice that is not on screen is not told.
void announceToReaders(QWidget& notice);
