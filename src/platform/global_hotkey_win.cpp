/*
 * Registers the combination for a hidden message-only window and runs the callback from that
 * window's procedure. The constructor creates the window and stores the Impl's address in it,
 * which is how the static procedure finds its object. The thread that constructs the object must
 * also enable it and run the message loop, since a hot key cannot be tied to another thread's
 * window.
 */
#include "global_hotkey.h"

#include <windows.h>

namespace platform {

namespace {

constexpr int kHotkeyId = 1;
const wchar_t* const kWindowClass = L"ChispinHotkeyWindow";

}  // namespace

// A message-only window of its own receives WM_HOTKEY; the toolkit's event loop, which runs the
// thread's messages, hands it over.
struct GlobalHotkey::Impl {
    std::function<void()> pressed;
    HWND window = nullptr;
    bool enabled = false;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_HOTKEY && wParam == kHotkeyId) {
            auto* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            // A WM_HOTKEY queued before disable() can still arrive afterwards; the flag keeps it
            // from calling back.
            if (impl != nullptr && impl->enabled)
                impl->pressed();
            return 0;
        }
        // Creation messages come here too, before the Impl's address is stored, and need the
        // default answer for the window to be created.
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

GlobalHotkey::GlobalHotkey(std::function<void()> pressed) : m_impl(std::make_unique<Impl>()) {
    m_impl->pressed = std::move(pressed);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Impl::windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);  // fails harmlessly when registered already
    m_impl->window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     windowClass.hInstance, nullptr);
    if (m_impl->window != nullptr)
        SetWindowLongPtrW(m_impl->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_impl.get()));
}

GlobalHotkey::~GlobalHotkey() {
    disable();
    if (m_impl->window != nullptr)
        DestroyWindow(m_impl->window);
}

// MOD_NOREPEAT makes a held combination count as one press.
bool GlobalHotkey::enable() {
    if (m_impl->enabled)
        return true;
    // Fails with ERROR_HOTKEY_ALREADY_REGISTERED while another program holds the combination.
    m_impl->enabled = m_impl->window != nullptr &&
                      RegisterHotKey(m_impl->window, kHotkeyId,
                                     MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, VK_SPACE) != FALSE;
    return m_impl->enabled;
}

void GlobalHotkey::disable() {
    if (m_impl->enabled)
        UnregisterHotKey(m_impl->window, kHotkeyId);
    m_impl->enabled = false;
}

bool GlobalHotkey::isAvailable() const {
    // Says nothing about whether the combination is free; only enable() finds that out.
    return m_impl->window != nullptr;
}

bool GlobalHotkey::isEnabled() const {
    return m_impl->enabled;
}

}  // namespace platform
