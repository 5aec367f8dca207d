/*
 * Runs a change of controls between two readings of the window's focus widget; a busy call records
 * a forced move, and a later idle call undoes it.
 */
#include "focus_return.h"

QWidget* FocusReturn::focused() const {
    // The window's own focus widget: it stays the same while another window is active.
    return m_scope->window()->focusWidget();
}

void FocusReturn::apply(bool busy, const std::function<void()>& change) {
    QWidget* before = focused();
    change();
    QWidget* after = focused();
    if (busy) {
        // The first move of a run is kept: further busy calls must not replace the original owner.
        if (!m_moved && before && before != after && !before->isEnabled()) {
            m_owner = before;
            m_movedTo = after;
            m_moved = true;
        }
        return;
    }
    if (m_moved && m_owner && m_owner->isEnabled() && m_owner->isVisible() &&
        after == m_movedTo.data())
        m_owner->setFocus(Qt::OtherFocusReason);
    m_moved = false;
    m_owner = nullptr;
    m_movedTo = nullptr;
}
