#include "system_signals.h"

#include <windows.h>
// after windows.h
#include <wtsapi32.h>

namespace platform {

namespace {

constexpr wchar_t kWindowClass[] = L"ChispinSystemSignals";

}  // namespace

// A window of its own that is never shown. Not a message-only window: those get no broadcast
// messages, and WM_TIMECHANGE and WM_POWERBROADCAST come only as broadcasts to top-level
// windows. Its messages are dispatched by the creating thread's message loop (Qt's, in the
// program).
struct SystemSignals::Impl {
    Handlers handlers;
    HWND window = nullptr;
    bool sessionNotifications = false;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && self->handle(message, wParam))
            return message == WM_POWERBROADCAST ? TRUE : 0;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    bool handle(UINT message, WPARAM wParam) {
        switch (message) {
            case WM_POWERBROADCAST:
                if (wParam == PBT_APMSUSPEND)
                    run(handlers.suspending);
                // The system sends the first on every wake, the second when a person woke it too.
                else if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)
                    run(handlers.resumed);
                else
                    return false;
                return true;
            // Also sent when the time zone changes.
            case WM_TIMECHANGE:
                run(handlers.clockChanged);
                return true;
            case WM_WTSSESSION_CHANGE:
                if (wParam == WTS_SESSION_LOCK && handlers.lockChanged)
                    handlers.lockChanged(true);
                else if (wParam == WTS_SESSION_UNLOCK && handlers.lockChanged)
                    handlers.lockChanged(false);
                return true;
            default:
                return false;
        }
    }

    static void run(const std::function<void()>& handler) {
        if (handler)
            handler();
    }
};

SystemSignals::SystemSignals(Handlers handlers) : m_impl(std::make_unique<Impl>()) {
    m_impl->handlers = std::move(handlers);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Impl::windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    // A second registration fails with ERROR_CLASS_ALREADY_EXISTS, which is fine.
    RegisterClassExW(&windowClass);
    m_impl->window = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0,
                                     nullptr, nullptr, instance, nullptr);
    if (!m_impl->window)
        return;
    SetWindowLongPtrW(m_impl->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_impl.get()));
    m_impl->sessionNotifications =
        WTSRegisterSessionNotification(m_impl->window, NOTIFY_FOR_THIS_SESSION) != FALSE;
}

SystemSignals::~SystemSignals() {
    if (!m_impl->window)
        return;
    if (m_impl->sessionNotifications)
        WTSUnRegisterSessionNotification(m_impl->window);
    DestroyWindow(m_impl->window);
}

}  // namespace platform
