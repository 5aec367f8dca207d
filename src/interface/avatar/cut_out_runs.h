#pragma once

#include "avatar_image_work.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>

class Clock;
class Timer;

// The pictures the user chose in one editing, cut out again whenever they or the tolerance
// change. A change waits 150 ms for the next one; then every chosen picture is cut out at once,
// and the run's outcome is reported only when all have finished and no newer change (nor the
// end of this object) overtook it. An overtaken run is cancelled, so that it stops working too.
// Pictures stay chosen after a run.
class CutOutRuns final : public QObject {
    Q_OBJECT
public:
    // (stage key, pose key).
    using Slot = std::pair<QString, QString>;

    static constexpr quint64 kSettleMs = 150;

    CutOutRuns(Clock& clock, AvatarImageWork::CutOut cutOut, QObject* parent = nullptr);
    ~CutOutRuns() override;

    // The picture file for `slot`, replacing any earlier one; the same file again counts as a
    // change too.
    void choose(const Slot& slot, const QString& path);
    void drop(const Slot& slot);
    // Replaces the pictures of `stage` with `paths` (pose key → file), in one change.
    void replaceStage(const QString& stage, const QMap<QString, QString>& paths);
    void setTolerance(int tolerance);

    int tolerance() const { return m_tolerance; }
    bool hasPending() const { return !m_pending.isEmpty(); }
    // Whether a run waits to start or is running.
    bool isBusy() const;

signals:
    // Every picture of a run came out: slot → "data:image/webp;base64,…".
    void cutOut(const QMap<Slot, QString>& images);
    // A picture of a run failed (the first in stage and slot order); nothing of it is kept.
    void failed(const QString& message);

private:
    void changed();
    void start();
    void cancelRunning();

    AvatarImageWork::CutOut m_cutOut;
    std::unique_ptr<Timer> m_settle;
    QMap<Slot, QString> m_pending;
    int m_tolerance;
    // Counts changes: a run started at another count is stale.
    quint64 m_change = 0;
    // The count of the run in progress; 0 for none.
    quint64 m_running = 0;
    // The cut-outs of the latest run, cancelled once it is overtaken.
    QList<QFuture<CutOutResult>> m_work;
    // Their continuations, held as long as the cut-outs: cancelling a cut-out reaches its
    // continuation too, which must not be gone by then.
    QList<QFuture<void>> m_continuations;
};
