/*
 * Shows one line edit per evolution stage, filled from the stored base names, and writes them back
 * as one set. Typing only restarts the pause in m_write; when it ends, store() reads the fields by
 * position and calls m_onChange. Hiding the section and resetting it both flush that pending write
 * first.
 */
#include "names_editor.h"

#include "avatar/avatar_store.h"
#include "avatar/display_names.h"
#include "avatar/evolution_stages.h"
#include "name_field.h"
#include "shell/kit/form_look.h"
#include "shell/kit/look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

NamesEditor::NamesEditor(SettingsStore& settings, std::function<void()> onChange, QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_onChange(std::move(onChange)),
      m_avatarNote(look::plainLabel(
          u"Ahora te acompaña un avatar propio: sus nombres se cambian más abajo, en "
          u"\"Avatar\". Estos son los del personaje original."_s,
          u"muted"_s, this)),
      m_reset(new QPushButton(u"Volver a los nombres de fábrica"_s)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(look::kFieldLabelGap);
    m_avatarNote->setWordWrap(true);
    m_avatarNote->setVisible(loadCustomAvatar(settings).has_value());
    layout->addWidget(m_avatarNote);

    const StageNames stored = readBaseNames(settings);
    for (const QStringView stage : kEvolutionStageKeys) {
        const QString label = u"Etapa %1"_s.arg(evolutionStageNumber(stage));
        auto* field = new QLineEdit(stored.value(stage.toString()));
        QLabel* term = look::plainLabel(label, u"term"_s, this);
        term->setBuddy(field);
        field->setAccessibleName(label);
        field->setPlaceholderText(defaultStageName(stage));
        field->setContextMenuPolicy(Qt::PreventContextMenu);
        limitToName(*field);
        // textEdited fires for the user's edits but not for clear() or setText(), so
        // resetToFactory() can empty the fields without scheduling another write.
        connect(field, &QLineEdit::textEdited, this, [this] {
            showReset();
            m_write.schedule();
        });
        layout->addWidget(term);
        layout->addWidget(field);
        m_fields.append(field);
    }
    m_reset->setProperty("look", u"chip"_s);
    m_reset->setCursor(Qt::PointingHandCursor);
    connect(m_reset, &QPushButton::clicked, this, &NamesEditor::resetToFactory);
    auto* resetRow = new QHBoxLayout;
    // The layout already puts kFieldLabelGap between its items, so it is subtracted here to make
    // the whole gap kChipsAbove.
    resetRow->setContentsMargins(0, look::kChipsAbove - look::kFieldLabelGap, 0, 0);
    resetRow->addWidget(m_reset);
    resetRow->addStretch();
    layout->addLayout(resetRow);
    showReset();
}

void NamesEditor::store() {
    StageNames names;
    // Field i belongs to stage key i, so m_fields must keep the order in which the constructor
    // appended it. Empty fields are passed on too, as empty names.
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        names.insert(kEvolutionStageKeys[static_cast<std::size_t>(i)].toString(),
                     m_fields[i]->text());
    writeBaseNames(m_settings, names);
    m_onChange();
}

void NamesEditor::hideEvent(QHideEvent* event) {
    m_write.flush();
    QWidget::hideEvent(event);
}

void NamesEditor::resetToFactory() {
    // A pending write of what was typed before must not come after the reset.
    m_write.flush();
    for (QLineEdit* field : std::as_const(m_fields))
        field->clear();
    writeBaseNames(m_settings, {});
    showReset();
    m_onChange();
}

void NamesEditor::showReset() {
    const bool any = std::any_of(m_fields.begin(), m_fields.end(), [](const QLineEdit* field) {
        // Text made only of spaces counts as no name, so the button hides once every field is
        // blank.
        return !field->text().trimmed().isEmpty();
    });
    m_reset->setVisible(any);
}
