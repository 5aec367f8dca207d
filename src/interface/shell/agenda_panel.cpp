/*
 * Shows either a hint with the way to the settings or the day's events and tasks, depending on the
 * connection. Data comes in through setAgendaState, which rebuilds the lists from scratch with
 * fillBody and updates the error line, the refresh button and the time of the last update in
 * place. The constructor calls it once with nothing, so the panel starts out as not connected.
 * Button presses leave as signals and change nothing here by themselves.
 */
#include "agenda_panel.h"

#include "action_button.h"
#include "companion/day_key.h"
#include "companion/group_tasks.h"
#include "look.h"
#include "retire_widget.h"
#include "tabular_label.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHeadingPx = 12;
constexpr int kHeadingAround = 4;
constexpr int kSecondHeadingAbove = 10;
constexpr int kRowGap = 8;
constexpr int kRowAround = 2;
constexpr int kTimeColumn = 42;
constexpr int kGroupAbove = 6;
constexpr int kGroupBelow = 2;

// Made without a parent; the layout it is added to in fillBody hands it to the body widget, which
// then owns it.
QLabel* heading(const QString& text, int above) {
    QLabel* label = look::plainLabel(text, {}, nullptr);
    label->setFont(look::font(kHeadingPx, look::kSemibold));
    label->setContentsMargins(0, above, 0, kHeadingAround);
    return label;
}

QLabel* muted(const QString& text) {
    QLabel* label = look::plainLabel(text, u"muted"_s, nullptr);
    label->setWordWrap(true);
    return label;
}

// A null `time` leaves out the time column, as for tasks, while an empty but non-null one would
// keep the column. A past row is struck through.
QWidget* row(const QString& time, const QString& title, bool past) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, kRowAround, 0, kRowAround);
    layout->setSpacing(kRowGap);
    if (!time.isNull()) {
        auto* when = new TabularLabel(row);
        when->setText(time);
        when->setColor(look::kHighlight);
        when->setMinimumWidth(kTimeColumn);
        // The fixed policy leaves the spare width to the title, and the minimum width above lets
        // titles start at the same place below each other when the times are short.
        when->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(when, 0, Qt::AlignTop);
    }
    QLabel* what = look::plainLabel(title, past ? u"term"_s : QString(), row);
    what->setWordWrap(true);
    if (past) {
        QFont font = look::font();
        font.setStrikeOut(true);
        what->setFont(font);
    }
    layout->addWidget(what, 1);
    return row;
}

}  // namespace

// The time is in the system's time zone, which fromMSecsSinceEpoch uses when no zone is given.
QString agendaTime(qint64 ms) {
    return QLocale(QLocale::Spanish)
        .toString(QDateTime::fromMSecsSinceEpoch(ms).time(), u"HH:mm"_s);
}

// Members are initialised in the order of their declaration. m_disconnected and m_connected must
// stay declared before the labels and buttons that take them as parents.
AgendaPanel::AgendaPanel(QWidget* parent)
    : QWidget(parent),
      m_disconnected(new QWidget(this)),
      m_connected(new QWidget(this)),
      m_body(nullptr),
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

    // The panel frame scrolls the whole content when it runs out of room.
    auto* body = new QWidget(m_connected);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);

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
    connected->addWidget(body, 1);
    connected->addWidget(m_error);
    connected->addLayout(actions);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_disconnected);
    layout->addWidget(m_connected);
    setAgendaState({}, {}, {}, false, 0);
}

void AgendaPanel::setAgendaState(const std::optional<GoogleStatus>& status,
                                 const std::optional<Agenda>& agenda, const QString& error,
                                 bool loading, qint64 nowMs) {
    // A status that is not there yet counts as not connected.
    const bool connected = status && status->connected;
    m_disconnected->setVisible(!connected);
    m_connected->setVisible(connected);
    fillBody(agenda, nowMs);
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    m_refresh->setText(loading ? u"Actualizando…"_s : u"Actualizar"_s);
    // Qt moves the keyboard focus off a widget that gets disabled, so the change is passed through
    // m_focusReturn instead of being made directly.
    m_focusReturn.apply(loading, [&] { m_refresh->setEnabled(!loading); });
    m_updated->setText(agenda ? u"Actualizado "_s + agendaTime(agenda->updatedAt) : QString());
    m_updated->setVisible(agenda.has_value());
}

void AgendaPanel::fillBody(const std::optional<Agenda>& agenda, qint64 nowMs) {
    // takeAt gives up the layout item but not its widget, so both are disposed of here. The
    // stretch added at the end has no widget, so retireWidget is also called with null.
    while (QLayoutItem* item = m_body->takeAt(0)) {
        retireWidget(item->widget());
        delete item;
    }
    m_body->addWidget(heading(u"📅 Hoy"_s, 0));
    // Without an agenda only the two headings show. The notes about an empty day need an agenda
    // that really is empty.
    if (agenda) {
        for (const AgendaEvent& event : agenda->events) {
            // An event counts as past from its start, not its end: at 10:00 one that began at
            // 09:05 is struck through. All-day events never are.
            m_body->addWidget(row(event.allDay ? u"Todo el día"_s : agendaTime(event.start),
                                  event.title, !event.allDay && event.start < nowMs));
        }
        if (agenda->events.isEmpty())
            m_body->addWidget(muted(u"Sin eventos hoy."_s));
    }
    m_body->addWidget(heading(u"✅ Tareas"_s, kSecondHeadingAbove));
    if (agenda) {
        if (agenda->tasks.isEmpty())
            m_body->addWidget(muted(u"Nada pendiente para hoy ni mañana."_s));
        for (const TaskGroup& group : groupTasks(agenda->tasks, dayKey(nowMs))) {
            QLabel* title = look::plainLabel(group.heading, u"term"_s, nullptr);
            title->setFont(look::font(look::kSmallPx, look::kSemibold));
            title->setContentsMargins(0, kGroupAbove, 0, kGroupBelow);
            // The group is recognised by its heading text, so this literal has to change together
            // with the heading that groupTasks gives to overdue tasks.
            if (group.heading == u"Vencidas"_s)
                title->setStyleSheet(u"color: %1;"_s.arg(look::kDanger.name()));
            m_body->addWidget(title);
            for (const AgendaTask& task : group.tasks)
                m_body->addWidget(row(QString(), task.title, false));
        }
    }
    // Takes the spare height, so that the lists stay together at the top.
    m_body->addStretch();
}

QStringList AgendaPanel::texts() const {
    QStringList texts;
    // isVisibleTo looks only at the widgets up to this panel, so the answer is right even while
    // the panel itself is not on screen.
    const QWidget* part = m_connected->isVisibleTo(this) ? m_connected : m_disconnected;
    for (const QObject* child : part->findChildren<QObject*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            if (!label->text().isEmpty() && label->isVisibleTo(this))
                texts.append(label->text());
        } else if (const auto* time = qobject_cast<const TabularLabel*>(child)) {
            texts.append(time->text());
        } else if (const auto* button = qobject_cast<const QPushButton*>(child)) {
            texts.append(button->text());
        }
    }
    return texts;
}
