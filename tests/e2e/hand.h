#pragma once

#include "screen_reader.h"

#include <QPoint>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

// What a person's hand does with the companion on the test desktop: the pointer, the buttons, the
// wheel and the keyboard, aimed at what a screen reader finds.
namespace hand {

void moveTo(QPoint at);
// Moves onto the object, rests a moment as a hand does, and clicks.
void press(const screen_reader::Item& item);
// A right click on the mascot, once it is drawn alone and takes the pointer.
::testing::AssertionResult rightClickMascot();
// The menu opened on the mascot, then its entry `entry`.
::testing::AssertionResult openFromMenu(const QString& entry);
// Turns the wheel over the open panel's scroll bar until the object named `name` (the first one
// after an object named `after`, when given) shows whole inside the panel.
std::optional<screen_reader::Item> bringIntoView(const QString& name, const QString& after = {});
// Brings the object into view and presses it.
::testing::AssertionResult pressInPanel(const QString& name, const QString& after = {});
// Types `text` key by key into what has the keyboard focus.
void type(const QString& text);
void key(const QString& name);

}  // namespace hand
