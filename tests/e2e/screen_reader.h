#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// Reads the companion's windows as a screen reader does, through the accessibility bus.
namespace screen_reader {

struct Item {
    QString role;  // as the accessibility layer names it: "push button", "label", ...
    QString name;
    QRect rect;  // on screen
};

// Every showing object of the companion that has a name, and every showing scroll bar, in tree
// order.
QList<Item> items();
// The first showing object named `name`; none when nothing of that name shows.
std::optional<Item> find(const QString& name);
// The first showing object named `name` that comes after one named `after` in tree order.
std::optional<Item> findAfter(const QString& name, const QString& after);
// Waits until an object named `name` shows; none when it did not in time.
std::optional<Item> waitFor(const QString& name);
// Waits until no object named `name` shows.
bool waitForGone(const QString& name);

}  // namespace screen_reader
