#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// Disabling the control that has the keyboard focus makes Qt hand the focus to the next control,
// so a button pressed to start some work would leave the focus in an unrelated field for good.
// FocusReturn notes where the focus went when controls are disabled for a run, and gives it back
// to the control that had it once the run is over, unless the person has moved it since.
class FocusReturn {
public:
    // `scope` is any widget of the window whose focus is watched.
    explicit FocusReturn(QWidget* scope) : m_scope(scope) {}

    // Runs `change`, which enables or disables controls as `busy` says.
    void apply(bool busy, const std::function<void()>& change);

private:
    QWidget* focused() const;

    QWidget* m_scope;
    QPointer<QWidget> m_owner;    // had the focus when the run began
    QPointer<QWidget> m_movedTo;  // got it when the owner was disabled
    bool m_moved = false;
};
