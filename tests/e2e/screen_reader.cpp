#include "screen_reader.h"

#include "desktop.h"

namespace screen_reader {

namespace {

// The system's Python, which has the accessibility bindings.
const QString kPython = QStringLiteral("/usr/bin/python3");

}  // namespace

QList<Item> items() {
    const QString out = desktop::run(kPython, {QStringLiteral(CHISPIN_ACCESSIBLE_TEXTS)});
    QList<Item> found;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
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

std::optional<Item> find(const QString& name) {
    for (const Item& item : items())
        if (item.name == name)
            return item;
    return std::nullopt;
}

std::optional<Item> findAfter(const QString& name, const QString& after) {
    bool past = false;
    for (const Item& item : items()) {
        if (past && item.name == name)
            return item;
        past = past || item.name == after;
    }
    return std::nullopt;
}

std::optional<Item> waitFor(const QString& name) {
    std::optional<Item> found;
    desktop::waitFor([&] { return (found = find(name)).has_value(); });
    return found;
}

bool waitForGone(const QString& name) {
    return desktop::waitFor([&] { return !find(name).has_value(); });
}

bool act(const QString& action, const QString& name) {
    return desktop::run(kPython, {QStringLiteral(CHISPIN_ACCESSIBLE_TEXTS),
                                  QStringLiteral("--action"), action, name})
               .trimmed() == QStringLiteral("done");
}

bool setValue(const QString& name, double value) {
    return desktop::run(kPython, {QStringLiteral(CHISPIN_ACCESSIBLE_TEXTS),
                                  QStringLiteral("--set-value"), QString::number(value), name})
               .trimmed() == QStringLiteral("done");
}

QString focused() {
    const QString out = desktop::run(
        kPython, {QStringLiteral(CHISPIN_ACCESSIBLE_TEXTS), QStringLiteral("--focused")});
    return out.trimmed().replace(u'\t', u' ');
}

KeepReading::KeepReading() {
    m_process.start(kPython, {QStringLiteral(CHISPIN_ACCESSIBLE_TEXTS),
                              QStringLiteral("--keep-reading")});
    m_process.waitForStarted();
}

KeepReading::~KeepReading() {
    m_process.kill();
    m_process.waitForFinished();
}

}  // namespace screen_reader
