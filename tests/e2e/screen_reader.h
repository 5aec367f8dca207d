#pragma once

#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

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

// Does the action `action` ("Toggle", "Press", ...) of the first showing object named `name`, as a
// screen reader's user asks it to; whether there was such an object and action.
bool act(const QString& action, const QString& name);
// Sets the value of the first showing object named `name`, as a screen reader does.
bool setValue(const QString& name, double value);
// The object that has the keyboard focus, as "role name"; empty for none.
QString focused();

// Reads the whole tree again and again, as a screen reader does all the time, for as long as it
// lives.
class KeepReading {
public:
    enum class Client {
        // One client that listens to events and reads between them.
        Listening,
        // A new client for every walk of the desktop from its root: it has no object cached and
        // asks for every one afresh.
        FreshEachWalk,
    };
    explicit KeepReading(Client client = Client::Listening);
    ~KeepReading();
    KeepReading(const KeepReading&) = delete;
    KeepReading& operator=(const KeepReading&) = delete;

private:
    QProcess m_process;
};

}  // namespace screen_reader
