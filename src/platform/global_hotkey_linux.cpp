/*
 * Grabs the combination on the X root window over the toolkit's own xcb connection and picks the
 * presses out of the toolkit's native events. The constructor finds the connection, root window
 * and keycode and installs the filter; without X11 the connection stays null and enable() returns
 * false. Grabbing is all or nothing over the lock-key variants, and the filter lets events pass
 * until enable() has succeeded.
 */
#include "global_hotkey.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include "x11_support.h"

#include <X11/keysym.h>

#include <array>
#include <cstdlib>

namespace platform {

namespace {

constexpr std::uint16_t kModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
// Caps Lock and Num Lock change the state a press reports: the grab covers each combination.
constexpr std::array<std::uint16_t, 4> kLocks{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                              XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

}  // namespace

struct GlobalHotkey::Impl final : QAbstractNativeEventFilter {
    std::function<void()> pressed;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_keycode_t keycode = 0;
    bool enabled = false;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (!enabled || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client and is not part of the type.
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        const auto* press = static_cast<const xcb_key_press_event_t*>(message);
        // Drops the lock bits so that one comparison serves all four grabs: with Num Lock on,
        // Ctrl+Alt reports 0x1C, and clearing 0x12 leaves 0x0C, which is kModifiers. Shift stays
        // in and makes the press no match.
        const std::uint16_t held = press->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
        if (press->event != root || press->detail != keycode || held != kModifiers)
            return false;
        pressed();
        return true;
    }
};

GlobalHotkey::GlobalHotkey(std::function<void()> pressed) : m_impl(std::make_unique<Impl>()) {
    m_impl->pressed = std::move(pressed);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // A platform other than X11 (offscreen, Wayland) may offer the interface without a connection.
    if (x11 == nullptr || x11->connection() == nullptr || x11->display() == nullptr)
        return;
    m_impl->connection = x11->connection();
    m_impl->root = xcb_setup_roots_iterator(xcb_get_setup(m_impl->connection)).data->root;
    // 0 when no key produces a space; enable() and isAvailable() both test for it.
    m_impl->keycode = static_cast<xcb_keycode_t>(XKeysymToKeycode(x11->display(), XK_space));
    QCoreApplication::instance()->installNativeEventFilter(m_impl.get());
}

GlobalHotkey::~GlobalHotkey() {
    disable();
    if (m_impl->connection != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(m_impl.get());
}

bool GlobalHotkey::enable() {
    if (m_impl->enabled)
        return true;
    if (m_impl->connection == nullptr || m_impl->keycode == 0)
        return false;
    bool refused = false;
    for (const std::uint16_t locks : kLocks) {
        // The checked form keeps an error for xcb_request_check instead of putting it into the
        // event queue.
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(m_impl->connection, 1, m_impl->root, kModifiers | locks,
                                 m_impl->keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // Another client's grab of the same keys is refused with BadAccess.
        if (xcb_generic_error_t* error = xcb_request_check(m_impl->connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    m_impl->enabled = !refused;
    // One refused variant gives up the others too; otherwise the hot key would depend on the state
    // of Caps Lock and Num Lock.
    if (refused)
        disable();
    return !refused;
}

void GlobalHotkey::disable() {
    if (m_impl->connection == nullptr)
        return;
    // Not guarded by `enabled`: enable() comes here with some variants grabbed and the flag false.
    // Ungrabbing one that is not held does nothing.
    for (const std::uint16_t locks : kLocks)
        xcb_ungrab_key(m_impl->connection, m_impl->keycode, m_impl->root, kModifiers | locks);
    // xcb buffers requests; without the flush the keys could stay grabbed until something else is
    // sent.
    xcb_flush(m_impl->connection);
    m_impl->enabled = false;
}

bool GlobalHotkey::isAvailable() const {
    return m_impl->connection != nullptr && m_impl->keycode != 0;
}

bool GlobalHotkey::isEnabled() const {
    return m_impl->enabled;
}

}  // namespace platform
