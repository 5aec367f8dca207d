#pragma once

class QWidget;

// Tells screen readers of a notice on screen, by its accessible name, also while another program
// is active. `notice` has the notification role (installAccessibleRoles). A notice that appeared
// just now (`appeared`) is told by Qt itself through AT-SPI; one that was showing already, with a
// new text, is told here as if it appeared again. A notice not on screen is not told.
void announceToReaders(QWidget& notice, bool appeared);
