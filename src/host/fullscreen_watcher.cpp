/*
 * Turns a yes/no probe into reports of change, and hides or shows the window to match. Checks are
 * driven either by a timer that rearms itself or by a notifier on a descriptor; both end in the
 * same check, which compares the answer with the last one.
 */
#include "fullscreen_watcher.h"

#include "command_bridge.h"
#include "host_commands.h"

#include "host_logging.h"

#include <QSocketNotifier>

FullscreenWatcher::FullscreenWatcher(Clock& clock, const FullscreenState& state,
                                     WindowControl& window, Probe probe, Report report,
                                     std::optional<Announcements> announcements)
    : m_state(state),
      m_window(window),
      m_probe(std::move(probe)),
      m_report(std::move(report)),
      m_timer(clock.createTimer()),
      m_announcements(std::move(announcements)) {}

FullscreenWatcher::~FullscreenWatcher() = default;

void FullscreenWatcher::start() {
    if (m_announcements) {
        m_notifier = std::make_unique<QSocketNotifier>(m_announcements->descriptor,
                                                       QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { onAnnounced(); });
        // The notifier reports only what arrives later, so the present state is checked now and
        // announcements already waiting are read.
        check();
        onAnnounced();
        return;
    }
    // Rearmed after each check, so the 1500 ms run from the end of one check to the next, and the
    // first comes after a full interval.
    m_timer->start(kIntervalMs, [this] {
        check();
        start();
    });
}

// Checking reads from the window system, which may bring further announcements along.
void FullscreenWatcher::onAnnounced() {
    while (m_announcements->take())
        check();
}

void FullscreenWatcher::check() {
    // While disabled the probe is not called and the answer is no, so switching off brings back a
    // window hidden here at the next check.
    const bool full = m_state.enabled() && m_probe();
    if (full == m_lastFull)
        return;
    qCDebug(lcFullscreen) << "full screen" << full;
    m_report(full);
    if (full) {
        // A window already hidden, or one that refused to hide, leaves m_hidByUs false and is not
        // shown afterwards.
        if (m_window.isVisible() && m_window.hideWindow())
            m_hidByUs = true;
    } else {
        if (m_hidByUs) {
            m_window.showWindow();
            // Windows pushes topmost windows behind after a full-screen application: raise again.
            if (m_window.isAlwaysOnTop())
                m_window.setAlwaysOnTop(true);
        }
        m_hidByUs = false;
    }
    m_lastFull = full;
}

void registerFullscreenCommand(CommandBridge& bridge, FullscreenState& state,
                               std::function<void()> changed) {
    // The state is held by reference and must outlive the command.
    bridge.addCommand(host_commands::set_hide_on_fullscreen,
                      [&state, changed = std::move(changed)](bool enabled) -> Result<Nothing> {
                          state.setEnabled(enabled);
                          if (changed)
                              changed();
                          return {};
                      });
}
