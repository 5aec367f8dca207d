/*
 * Checks when PendingSheet hands over its result: inside finish() to callbacks already registered,
 * and from the event loop to later ones, skipping those whose context object has been destroyed.
 */
#include "mascot/pending_sheet.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(PendingSheet, CallbacksRunOnceFinishedAndOnlyWhileTheirContextLives) {
    auto pending = std::make_shared<PendingSheet>();
    QObject kept;
    auto gone = std::make_unique<QObject>();
    QStringList calls;
    pending->whenFinished(&kept, [&calls](const SheetResult& r) { calls.append(r.error); });
    pending->whenFinished(gone.get(),
                          [&calls](const SheetResult&) { calls.append(QStringLiteral("gone")); });
    // The context dies before finish(), so its callback must be dropped; "gone" in the list would
    // show that it ran.
    gone.reset();
    EXPECT_TRUE(calls.isEmpty());

    pending->finish({nullptr, QStringLiteral("roto")});
    EXPECT_EQ(calls, QStringList{QStringLiteral("roto")});

    // A caller that comes after the end is answered from the event loop, never from inside its
    // own call.
    gone = std::make_unique<QObject>();
    pending->whenFinished(&kept,
                          [&calls](const SheetResult&) { calls.append(QStringLiteral("late")); });
    pending->whenFinished(gone.get(),
                          [&calls](const SheetResult&) { calls.append(QStringLiteral("gone")); });
    EXPECT_EQ(calls.size(), 1);
    gone.reset();
    // Only now is the queued answer delivered. The second context died in the meantime, so the
    // list gains "late" alone.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("roto"), QStringLiteral("late")}));
}

}  // namespace
