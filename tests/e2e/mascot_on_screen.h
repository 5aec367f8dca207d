#pragma once

#include <QPoint>
#include <QRect>

// Finds the mascot on the screen and moves it as a hand does.
namespace mascot_on_screen {

// Where the mascot is drawn on screen: without a compositor the transparent parts of the window
// show black, so anything lit inside the window is the mascot. Empty when nothing is lit.
QRect litArea();

// Whether the X server gives the pointer to the companion's window where it stands now.
bool companionTakesPointer();

// A drag as a hand makes it: the pointer arrives and the window takes it, the button goes down, the
// pointer moves to `to` in `steps` motions `paceMs` apart, rests `pauseMs`, and the button comes
// up.
void drag(QPoint from, QPoint to, int steps, int paceMs, int pauseMs = 0);

}  // namespace mascot_on_screen
