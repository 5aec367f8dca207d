#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QtCore/qtestsupport_core.h>

#include <functional>

// How long a test waits for something it expects. Generous: on a loaded machine a window can take
// seconds to show. A wait ends as soon as its condition holds, so only a failing test waits this
// long.
inline constexpr int kPatienceMs = 30'000;

// Processes events until `condition` holds; false when `timeoutMs` passed first.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kPatienceMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// Waits until every event already posted to this thread has run: queued calls and signals, and
// what other threads sent back so far. Posted events run in order, so a queued call posted now
// runs after them. What they post in turn may still be waiting.
inline bool postedEventsRun() {
    QObject context;
    bool reached = false;
    QMetaObject::invokeMethod(&context, [&reached] { reached = true; }, Qt::QueuedConnection);
    return waitUntil([&reached] { return reached; });
}
