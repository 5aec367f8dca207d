#pragma once

#include <QPoint>
#include <QRect>

// Finds the mascot on the screen and moves it as a hand does.
namespace mascot_on_screen {

// The most a mascot at 100 % stands on screen, floating included.
inline constexpr int kMascotAloneMaxHeight = 140;

// Where the mascot is drawn on screen: without a compositor the transparent parts of the window
// show black, so anything lit inside the window is the mascot, as long as no bubble shows above
// or below it. Empty when nothing is lit, or while a bubble shows (so a wait for the mascot also
// waits for the greeting to close).
QRect litArea();

// Whether the X server gives the pointer to the companion's window where it stands now.
bool companionTakesPointer();

// A drag as a hand makes it: the pointer arrives and the window takes it, the button goes down, the
// pointer moves to `to` in `steps` motions `paceMs` apart, rests `pauseMs`, and the button comes
// up.
void drag(QPoint from, QPoint to, int steps, int paceMs, int pauseMs = 0);

}  // namespace mascot_on_screen
