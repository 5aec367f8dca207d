#pragma once

#include <QPoint>
#include <QRect>

// Finds the mascot on the screen and moves it as a hand does.
namespace mascot_on_screen {

// Where the mascot is drawn on screen: without a compositor the transparent parts of the window
// show black, so anything lit inside the window is the mascot. Empty when nothing is lit.
QRect litArea();

// A drag as a hand makes it: the pointer arrives, the button goes down, the pointer moves to `to`
// in `steps` motions `paceMs` apart, rests `pauseMs`, and the button comes up.
void drag(QPoint from, QPoint to, int steps, int paceMs, int pauseMs = 0);

}  // namespace mascot_on_screen
