/*
 * Shows one of two parts: a prompt to connect an account, or the agenda list with its error line
 * and refresh row. setAgendaState takes the whole state on each call, but refills the list only
 * when the summary kept in m_shown differs. Height takes a separate path: setRoom and every layout
 * request lead to fitListToRoom, which caps the list at what the rest of the panel leaves. The two
 * buttons do nothing themselves and pass their clicks on as signals.
 */
#include "agenda_panel.h"

#include "agenda_list.h"
#include "companion/day_key.h"
#include "shell/kit/action_button.h"
#include "shell/kit/look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kListMinHeight = 60;

QLabel* muted(const QString& text) {
    QLabel* label = look::plainLabel(text, u"muted"_s, nullptr);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Members are initialised in the order they are declared, so m_disconnected and m_connected have
// to be declared ahead of the widgets that take them as parents.
AgendaPanel::AgendaPanel(QWidget* parent)
    : QWidget(parent),
      m_disconnected(new QWidget(this)),
      m_connected(new QWidget(this)),
      m_list(new AgendaList(m_connected)),
      m_error(look::plainLabel({}, u"muted"_s, m_connected)),
      m_updated(look::plainLabel({}, u"muted"_s, m_connected)),
      m_refresh(new ActionButton(u"Actualizar"_s, m_connected)),
      m_settings(new ActionButton(u"Ir a Ajustes"_s, m_disconnected)) {
    setContextMenuPolicy(Qt::PreventContextMenu);

    auto* disconnected = new QVBoxLayout(m_disconnected);
    disconnected->setContentsMargins(0, 0, 0, 0);
    disconnected->addWidget(muted(u"Conecta tu cuenta de Google para ver tus eventos y tareas."_s));
    auto* goActions = new QHBoxLayout;
    goActions->setContentsMargins(0, look::kActionsAbove, 0, 0);
    goActions->addWidget(m_settings);
    goActions->addStretch();
    disconnected->addLayout(goActions);
    disconnected->addStretch();
    connect(m_settings, &QPushButton::clicked, this, &AgendaPanel::settingsRequested);

    m_list->setAccessibleName(u"Eventos y tareas"_s);
    m_error->setWordWrap(true);
    m_error->setFont(look::font(look::kSmallPx));
    m_updated->setFont(look::font(look::kSmallPx));
    m_refresh->setSecondary(true);
    connect(m_refresh, &QPushButton::clicked, this, &AgendaPanel::refreshPressed);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, look::kActionsAbove, 0, 0);
    actions->addWidget(m_refresh);
    actions->addStretch();
    actions->addWidget(m_updated, 0, Qt::AlignBottom);

    auto* connected = new QVBoxLayout(m_connected);
    connected->setContentsMargins(0, 0, 0, 0);
    connected->setSpacing(0);
    connected->addWidget(m_list);
    connected->addWidget(m_error);
    connected->addLayout(actions);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_disconnected);
    layout->addWidget(m_connected);
    // Starts with nothing known; a missing status counts as not connected.
    setAgendaState({}, {}, {}, false, 0);
}

void AgendaPanel::setAgendaState(const std::optional<GoogleStatus>& status,
                                 const std::optional<Agenda>& agenda, const QString& error,
                                 bool loading, qint64 nowMs) {
    const bool connected = status && status->connected;
    m_disconnected->setVisible(!connected);
    m_connected->setVisible(connected);
    // Sums up what the list's lines depend on. The day key regroups the tasks when the date
    // changes, and the count of past events strikes one out as time goes by: with events at 09:00
    // and 11:00 it is 1 at 10:00 and still 1 at 10:05, so nothing is rebuilt, then 2 at 11:30.
    // updatedAt stands for the contents, so a changed agenda needs a new value to be noticed.
    Shown shown{agenda.has_value(), agenda ? agenda->updatedAt : 0, dayKey(nowMs), 0};
    if (agenda)
        shown.pastEvents = std::count_if(
            agenda->events.begin(), agenda->events.end(),
            [nowMs](const AgendaEvent& event) { return !event.allDay && event.start < nowMs; });
    if (shown != m_shown) {
        m_shown = shown;
        m_list->showAgenda(agenda ? &*agenda : nullptr, nowMs);
    }
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    m_refresh->setText(loading ? u"Actualizando…"_s : u"Actualizar"_s);
    // Qt takes the focus from a button that is disabled, so the change is made through
    // m_focusReturn rather than directly.
    m_focusReturn.apply(loading, [&] { m_refresh->setEnabled(!loading); });
    m_updated->setText(agenda ? u"Actualizado "_s + agendaTime(agenda->updatedAt) : QString());
    m_updated->setVisible(agenda.has_value());
}

void AgendaPanel::setRoom(int height) {
    m_room = height;
    fitListToRoom();
}

// A layout request comes when something inside needs a different size, such as the error line
// appearing, and that changes what is left for the list.
bool AgendaPanel::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        fitListToRoom();
    return handled;
}

// Passes the list's size hint rather than its present height, because the layout's total is made
// of hints and the list's share must cancel out. With a room of 400 and 100 taken by the rest, the
// cap is 300; with a room of 140 it would be 40, so 60 is used. Until a positive room is set, the
// cap stays as it is.
void AgendaPanel::fitListToRoom() {
    if (m_room <= 0)
        return;
    // Below a few lines the list would be of no use: the panel scrolls instead.
    m_list->setCap(
        std::max(roomLeftForList(*this, m_list->sizeHint().height(), m_room), kListMinHeight));
}

QStringList AgendaPanel::texts() const {
    QStringList texts;
    // isVisibleTo tells which part is chosen even while the panel itself is not on screen.
    const QWidget* part = m_connected->isVisibleTo(this) ? m_connected : m_disconnected;
    if (part == m_connected)
        texts = m_list->texts();
    // The list's lines are model items, not child objects, so this search cannot find them and
    // they are added first. Labels count only when filled and shown, buttons in any case.
    for (const QObject* child : part->findChildren<QObject*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            if (!label->text().isEmpty() && label->isVisibleTo(this))
                texts.append(label->text());
        } else if (const auto* button = qobject_cast<const QPushButton*>(child)) {
            texts.append(button->text());
        }
    }
    return texts;
}
