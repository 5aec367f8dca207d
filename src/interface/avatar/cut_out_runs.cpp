/*
 * Gathers picture and tolerance changes into runs and reports one outcome for each run that is not
 * overtaken. Every change raises a counter, cancels the work under way and restarts the settle
 * timer; when that fires, one cut-out per chosen picture is started and their continuations fill a
 * shared record. The counter is what tells a current result from a stale one.
 */
#include "cut_out_runs.h"

#include "clock.h"
#include "evolution_stages.h"
#include "pose_slots.h"

#include <QList>

#include <algorithm>

namespace {

// Stage order, then slot order.
int slotRank(const CutOutRuns::Slot& slot) {
    const auto pose = std::find_if(kPoseSlots.begin(), kPoseSlots.end(),
                                   [&](const PoseSlot& p) { return p.key == slot.second; });
    // The factor 10 keeps stages apart as long as there are fewer than ten slots: the third slot
    // of stage 2 ranks 2 * 10 + 2 = 22, before anything of stage 3.
    return evolutionStageNumber(slot.first) * 10 + static_cast<int>(pose - kPoseSlots.begin());
}

}  // namespace

CutOutRuns::CutOutRuns(Clock& clock, AvatarImageWork::CutOut cutOut, QObject* parent)
    : QObject(parent),
      m_cutOut(std::move(cutOut)),
      m_settle(clock.createTimer()),
      m_tolerance(kDefaultCutOutTolerance) {}

CutOutRuns::~CutOutRuns() {
    cancelRunning();
}

void CutOutRuns::choose(const Slot& slot, const QString& path) {
    m_pending.insert(slot, path);
    changed();
}

void CutOutRuns::drop(const Slot& slot) {
    if (m_pending.remove(slot) > 0)
        changed();
}

void CutOutRuns::replaceStage(const QString& stage, const QMap<QString, QString>& paths) {
    m_pending.removeIf([&](const auto& entry) { return entry.key().first == stage; });
    for (auto it = paths.begin(); it != paths.end(); ++it)
        m_pending.insert({stage, it.key()}, it.value());
    changed();
}

void CutOutRuns::setTolerance(int tolerance) {
    if (tolerance == m_tolerance)
        return;
    m_tolerance = tolerance;
    changed();
}

bool CutOutRuns::isBusy() const {
    // Comparing with m_change makes an overtaken run count as over without resetting m_running:
    // after dropping the last picture, run 3 against count 4 is not busy.
    return m_settle->isActive() || (m_running != 0 && m_running == m_change);
}

void CutOutRuns::changed() {
    ++m_change;
    cancelRunning();
    if (m_pending.isEmpty())
        m_settle->stop();
    else
        m_settle->start(kSettleMs, [this] { start(); });
}

void CutOutRuns::start() {
    struct Run {
        QMap<Slot, QString> images;
        QList<std::pair<int, QString>> failures;
        qsizetype left = 0;
    };
    const quint64 change = m_change;
    m_running = change;
    auto run = std::make_shared<Run>();
    // Set to the full number before any cut-out starts, so an early finisher cannot bring it to
    // zero while others are still to be made.
    run->left = m_pending.size();
    // A copy: a picture chosen while the futures are made belongs to the next run.
    const QMap<Slot, QString> pending = m_pending;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        const Slot slot = it.key();
        QFuture<CutOutResult> work = m_cutOut(it.value(), m_tolerance);
        m_work.append(work);
        m_continuations.append(
            work.then(this, [this, change, slot, run](const CutOutResult& result) {
                // Cancelling may come too late for a result that is already there, so the count is
                // checked as well.
                if (change != m_change)
                    return;
                if (result.dataUrl.isEmpty())
                    run->failures.append({slotRank(slot), result.error});
                else
                    run->images.insert(slot, result.dataUrl);
                if (--run->left > 0)
                    return;
                // Cleared before the signals, so that a receiver asking isBusy() no longer sees
                // this run, and a change it makes starts from an idle state.
                m_running = 0;
                if (run->failures.isEmpty()) {
                    emit cutOut(run->images);
                } else {
                    // Failures arrive in the order the work finishes; sorting by rank makes the
                    // reported one independent of that.
                    std::sort(run->failures.begin(), run->failures.end());
                    emit failed(run->failures.first().second);
                }
            }));
    }
}

void CutOutRuns::cancelRunning() {
    for (QFuture<CutOutResult>& work : m_work)
        work.cancel();
    m_work.clear();
    m_continuations.clear();
}
