#pragma once

#include "loaded_sheet.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// The outcome of a sheet load: the sheet, or none and why.
struct SheetResult {
    SheetPtr sheet;
    QString error;
};

// A sheet load that may still be running, shared by everyone who asked for the same sheet.
// Lives on the interface's thread.
class PendingSheet {
public:
    using Callback = std::function<void(const SheetResult&)>;

    static std::shared_ptr<PendingSheet> failed(const QString& error);

    bool isFinished() const { return m_result.has_value(); }
    // Only once finished.
    const SheetResult& result() const { return *m_result; }

    // Calls `callback` once the load has finished, never from inside this call (a finished load
    // is delivered from the event loop), and not at all once `context` is gone.
    void whenFinished(QObject* context, Callback callback);
    // Ends the load and hands `result` to everyone waiting. Called once.
    void finish(SheetResult result);

private:
    struct Waiter {
        QPointer<QObject> context;
        Callback callback;
    };

    std::optional<SheetResult> m_result;
    QList<Waiter> m_waiters;
};
