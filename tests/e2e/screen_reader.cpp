/*
 * Queries the companion's accessibility tree by running a Python helper script and parsing what it
 * prints. Each lookup starts a new run, so results are snapshots that may be outdated by the time
 * they are used. The waiting functions repeat such reads until a condition holds, while `act` and
 * `setValue` pass a request to the same script and check its one-word reply. `KeepReading` instead
 * leaves the script running in the background.
 */
#include "screen_reader.h"

#include "desktop.h"

#include <functional>

namespace screen_reader {

namespace {

// The system's Python, which has the accessibility bindings.
const QString kPython = QStringLiteral("/usr/bin/python3");

// What a screen reader finds now; none when it could not read (which fails the test).
std::optional<QList<Item>> read() {
    const auto out = desktop::run(kPython, {QStringLiteral(CHISPIN_ACCESSIBLE_TEXTS)});
    if (!out)
        return std::nullopt;
    QList<Item> found;
    for (const QString& line : out->split(u'\n', Qt::SkipEmptyParts)) {
        // A line `label<TAB>Agua<TAB>10,20,80,30` becomes an item 80 wide and 30 high at (10, 20).
        // Lines of any other shape are skipped.
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 3)
            continue;
        const QStringList box = fields[2].split(u',');
        if (box.size() != 4)
            continue;
        found.append({fields[0], fields[1],
                      QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt())});
    }
    return found;
}

std::optional<Item> named(const QList<Item>& items, const QString& name) {
    for (const Item& item : items)
        if (item.name == name)
            return item;
    return std::nullopt;
}

// Waits until what a screen reader reads satisfies `enough`; false when it did not in time, or
// a read failed.
bool waitForReading(const std::function<bool(const QList<Item>&)>& enough) {
    // A failed read ends the wait at once, and the final check turns it into false. Taken as an
    // empty list, it would make `waitForGone` succeed.
    bool failed = false;
    return desktop::waitFor([&] {
               const auto all = read();
               failed = !all;
               return failed || enough(*all);
           }) &&
           !failed;
}

}  // namespace

// A failed read looks the same as an empty screen here and in the `find` functions.
QList<Item> items() {
    return read().value_or(QList<Item>());
}

std::optional<Item> find(const QString& name) {
    return named(items(), name);
}

std::optional<Item> findAfter(const QString& name, const QString& after) {
    bool past = false;
    for (const Item& item : items()) {
        if (past && item.name == name)
            return item;
        // Updated after the comparison, so the object named `after` never matches itself: among A,
        // B, A, looking for A after A gives the last one.
        past = past || item.name == after;
    }
    return std::nullopt;
}

std::optional<Item> waitFor(const QString& name) {
    std::optional<Item> found;
    // The result can be ignored: `found` stays empty on a timeout or a failed read.
    waitForReading([&](const QList<Item>& all) { return (found = named(all, name)).has_value(); });
    return found;
}

bool waitForGone(const QString& name) {
    return waitForReading([&](const QList<Item>& all) { return !named(all, name).has_value(); });
}

bool act(const QString& action, const QString& name) {
    return desktop::run(kPython, {QStringLiteral(CHISPIN_ACCESSIBLE_TEXTS),
                                  QStringLiteral("--action"), action, name})
               .value_or(QString())
               .trimmed() == QStringLiteral("done");
}

bool setValue(const QString& name, double value) {
    // `QString::number` keeps six significant digits by default.
    return desktop::run(kPython, {QStringLiteral(CHISPIN_ACCESSIBLE_TEXTS),
                                  QStringLiteral("--set-value"), QString::number(value), name})
               .value_or(QString())
               .trimmed() == QStringLiteral("done");
}

// The script's tab between role and name becomes a space, as in "push button Volver".
QString focused() {
    return desktop::run(kPython,
                        {QStringLiteral(CHISPIN_ACCESSIBLE_TEXTS), QStringLiteral("--focused")})
        .value_or(QString())
        .trimmed()
        .replace(u'\t', u' ');
}

KeepReading::KeepReading(Client client) {
    m_process.start(kPython, {QStringLiteral(CHISPIN_ACCESSIBLE_TEXTS),
                              client == Client::Listening ? QStringLiteral("--keep-reading")
                                                          : QStringLiteral("--keep-walking")});
    // Waits for the process to start, not for its first walk to finish.
    m_process.waitForStarted();
}

KeepReading::~KeepReading() {
    m_process.kill();
    m_process.waitForFinished();
}

}  // namespace screen_reader
