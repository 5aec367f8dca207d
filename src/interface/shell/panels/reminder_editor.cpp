/*
 * Offers a note's reminder time as quick choices, a typed date and time, or removal. Each way ends
 * in the `chosen` signal, with milliseconds since the epoch, or no value for removal. Nothing is
 * stored here: NotesPanel writes the answer and closes the editor once the write succeeds.
 */
#include "reminder_editor.h"

#include "clock.h"
#include "companion/note_times.h"
#include "companion/routine_timings.h"
#include "notes_look.h"
#include "shell/kit/flow_layout.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qint64 kHourMs = 60 * kMinuteMs;

QPushButton* chip(const QString& label, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setProperty("look", QStringLiteral("chip"));
    button->setCursor(Qt::PointingHandCursor);
    button->setContextMenuPolicy(Qt::PreventContextMenu);
    return button;
}

}  // namespace

ReminderEditor::ReminderEditor(const Clock& clock, std::optional<qint64> remindAt, QWidget* parent)
    : QFrame(parent),
      m_clock(clock),
      m_field(new QDateTimeEdit(this)),
      m_save(chip(QStringLiteral("Guardar"), this)) {
    setProperty("look", QStringLiteral("editor"));
    setContextMenuPolicy(Qt::PreventContextMenu);

    auto* quick = new FlowLayout(notes_look::kChipGap);
    // `when` runs at the click, not when the chip is made: an editor opened at 10:00 and clicked
    // at 10:20 on "En 30 min" gives 10:50.
    const auto addChoice = [&](const QString& label, auto when) {
        QPushButton* button = chip(label, this);
        if (m_firstChoice == nullptr)
            m_firstChoice = button;
        connect(button, &QPushButton::clicked, this, [this, when] { emit chosen(when()); });
        quick->addWidget(button);
    };
    addChoice(QStringLiteral("En 30 min"), [this] { return m_clock.nowMs() + 30 * kMinuteMs; });
    addChoice(QStringLiteral("En 1 h"), [this] { return m_clock.nowMs() + kHourMs; });
    addChoice(QStringLiteral("Mañana 9:00"), [this] { return tomorrowMorningMs(m_clock.nowMs()); });

    // To the minute, as the field shows it.
    const QString start = localMinuteText(remindAt.value_or(m_clock.nowMs() + kHourMs));
    // The pattern must match the text localMinuteText returns. Without a reminder, opening at
    // 10:15:42 starts the field at 11:15:00.
    m_field->setDateTime(QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd'T'HH:mm")));
    m_field->setDisplayFormat(QStringLiteral("dd/MM/yy HH:mm"));
    m_field->setAccessibleName(QStringLiteral("Fecha y hora"));
    m_field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_field->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(m_field, &QDateTimeEdit::dateTimeChanged, this, &ReminderEditor::updateSave);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Time went on since the field was last checked.
        updateSave();
        // The check just made may have disabled the button under the click: 11:15 saved at
        // 11:15:05 emits nothing, and the editor stays open.
        if (m_save->isEnabled())
            emit chosen(m_field->dateTime().toMSecsSinceEpoch());
    });
    auto* custom = new QHBoxLayout;
    custom->setSpacing(notes_look::kChipGap);
    custom->addWidget(m_field, 1);
    custom->addWidget(m_save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(notes_look::kEditorPadding, notes_look::kEditorPadding,
                               notes_look::kEditorPadding, notes_look::kEditorPadding);
    column->setSpacing(notes_look::kChipGap);
    column->addLayout(quick);
    column->addLayout(custom);
    if (remindAt) {
        auto* clear = new QPushButton(QStringLiteral("Quitar recordatorio"), this);
        clear->setProperty("look", QStringLiteral("link"));
        clear->setCursor(Qt::PointingHandCursor);
        clear->setContextMenuPolicy(Qt::PreventContextMenu);
        connect(clear, &QPushButton::clicked, this, [this] { emit chosen(std::nullopt); });
        column->addWidget(clear, 0, Qt::AlignLeft);
    }
    // The field got its first value before its signal was connected, so the button's first state
    // is set here. A reminder already past starts with saving disabled.
    updateSave();
}

// The time must be strictly later than now, and the field starts on a whole minute: at 11:15:20,
// 11:15 is refused and 11:16 accepted.
void ReminderEditor::updateSave() {
    m_save->setEnabled(m_field->dateTime().isValid() &&
                       m_field->dateTime().toMSecsSinceEpoch() > m_clock.nowMs());
}
