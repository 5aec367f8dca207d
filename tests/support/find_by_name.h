#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <stdexcept>

// Tests find controls as a screen reader does: by the name it reads out.

// The name a screen reader reads for `widget`: its accessible name, or what Qt's accessibility
// gives in its place (a button's text, a label's text, a field's buddy label).
inline QString spokenName(QWidget* widget) {
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The one `W` under `root` whose spoken name `matches`, hidden ones included. None or several
// fail the test with `what` was looked for (an exception, so no caller goes on with nothing).
template <typename W>
W* findByAccessibleName(const QWidget* root, const std::function<bool(const QString&)>& matches,
                        const QString& what) {
    QList<W*> found;
    for (W* widget : root->findChildren<W*>()) {
        if (matches(spokenName(widget)))
            found.append(widget);
    }
    if (found.size() != 1)
        throw std::runtime_error(QStringLiteral("%1 controls named %2 where one was expected")
                                     .arg(found.size())
                                     .arg(what)
                                     .toStdString());
    return found.first();
}

// The one `W` under `root` named exactly `name`.
template <typename W>
W* findByAccessibleName(const QWidget* root, const QString& name) {
    return findByAccessibleName<W>(
        root, [&name](const QString& spoken) { return spoken == name; }, u'"' + name + u'"');
}

// The one `W` under `root` whose name begins with `start`: a line whose end changes.
template <typename W>
W* findByNameStart(const QWidget* root, const QString& start) {
    return findByAccessibleName<W>(
        root, [&start](const QString& spoken) { return spoken.startsWith(start); },
        QStringLiteral("\"%1…\"").arg(start));
}

// The `W` under `root` named `name`, or null when there is none; several fail the test.
template <typename W>
W* findOptionalByAccessibleName(const QWidget* root, const QString& name) {
    for (W* widget : root->findChildren<W*>()) {
        if (spokenName(widget) == name)
            return findByAccessibleName<W>(root, name);
    }
    return nullptr;
}
