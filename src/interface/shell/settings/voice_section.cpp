/*
 * Shows the voice settings, stores them as they change, and lets the user keep a key with the
 * host, hear a sample or generate the phrases ahead of time. The controls themselves hold the
 * state: `current` reads them, and `store`, `tryVoice` and `warmUp` all start from it. The answers
 * about the key pass through `showKey`, which picks the visible key row and refreshes the buttons
 * through `setBusy`. The two long tasks mark the section busy, report in the status line and
 * release it in their final callback.
 */
#include "voice_section.h"

#include "companion/fish_error_text.h"
#include "companion/voice_models.h"
#include "companion/warm_up_phrases.h"
#include "host_client.h"
#include "interface_logging.h"
#include "settings/settings_store.h"
#include "shell/kit/form_look.h"
#include "shell/kit/look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The volume slider counts steps of 0.05 from 0 to 1.
constexpr int kVolumeSteps = 20;

const QColor kStoredKeyColour{0x7b, 0xe0, 0x8a};

QString sectionStyleSheet() {
    return uR"(QComboBox { background: %1; border: 1px solid %2; padding: 3px 4px; color: %3; }
QComboBox QAbstractItemView { background: %1; color: %3; selection-background-color: %2; }
QPushButton[look="submit"] { border: 1px solid %2; padding: 3px 8px; }
QPushButton[look="submit"]:hover, QPushButton[look="submit"]:focus { background: %2; }
QLabel[look="ok"] { color: %4; }
QCheckBox { spacing: %5px; })"_s
        .arg(look::kBorder.name(), look::kAccent.name(), look::kText.name(),
             kStoredKeyColour.name())
        .arg(look::kCheckTextGap);
}

// Adding an item to the layout makes `widget` its parent, so the row owns what it is given.
// Stretch 0 keeps an item at its natural width, and 1 lets it take the space that is left.
QWidget* row(std::initializer_list<std::pair<QWidget*, int>> items) {
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, look::kFieldAbove, 0, 0);
    layout->setSpacing(look::kChipGap);
    for (const auto& [item, stretch] : items)
        layout->addWidget(item, stretch);
    return widget;
}

}  // namespace

VoiceSection::VoiceSection(HostClient& host, SettingsStore& settings, VoiceOutput& voice,
                           QWidget* parent)
    : QWidget(parent),
      m_host(host),
      m_settings(settings),
      m_voice(voice),
      m_enabled(new QCheckBox(u"Hablar en voz alta"_s)),
      m_voiceId(new QLineEdit),
      m_model(new QComboBox),
      m_volume(new QSlider(Qt::Horizontal)),
      m_try(new QPushButton(u"Probar voz"_s)),
      m_warmUp(new QPushButton(u"Generar todas las frases"_s)),
      m_status(look::plainLabel({}, u"hint"_s, nullptr)),
      m_noSystemVoice(look::plainLabel(u"No hay ninguna voz española instalada en Windows."_s,
                                       u"hint"_s, nullptr)) {
    setStyleSheet(sectionStyleSheet());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const VoiceSettings stored = readVoiceSettings(settings);
    m_enabled->setAccessibleName(m_enabled->text());
    m_enabled->setCursor(Qt::PointingHandCursor);
    m_enabled->setChecked(stored.enabled);
    layout->addWidget(m_enabled);
    layout->addWidget(buildKeyRow());

    m_voiceId->setPlaceholderText(u"Vacío = voz por defecto"_s);
    m_voiceId->setText(stored.voiceId);
    layout->addWidget(labelled(u"ID de voz"_s, m_voiceId));
    // Each entry carries the model's value as data beside the text shown, so the stored value is
    // looked up, and later read by `current`, independently of the wording.
    for (const VoiceModel& model : kVoiceModels)
        m_model->addItem(model.shown.toString(), model.value.toString());
    m_model->setCurrentIndex(m_model->findData(stored.model));
    layout->addWidget(labelled(u"Modelo"_s, m_model));
    m_volume->setRange(0, kVolumeSteps);
    m_volume->setPageStep(1);
    // Rounds to the nearest step: a stored 0.72 gives 14.4, so the slider stands at 14, which
    // `current` reads back as 0.7. The stored number itself stays as it is until something is
    // written.
    m_volume->setValue(static_cast<int>(std::lround(stored.volume * kVolumeSteps)));
    layout->addWidget(labelled(u"Volumen"_s, m_volume));

    for (QPushButton* button : {m_try, m_warmUp}) {
        button->setProperty("look", u"chip"_s);
        button->setCursor(Qt::PointingHandCursor);
    }
    auto* buttons = row({{m_try, 0}, {m_warmUp, 0}});
    static_cast<QHBoxLayout*>(buttons->layout())->addStretch();
    layout->addWidget(buttons);
    m_status->setWordWrap(true);
    m_status->setContentsMargins(0, look::kFieldAbove, 0, 0);
    m_status->hide();
    layout->addWidget(m_status);
    // When the cloud voice cannot speak, the system's would: said once here when it has none.
    m_noSystemVoice->setWordWrap(true);
    m_noSystemVoice->setContentsMargins(0, look::kFieldAbove, 0, 0);
    m_noSystemVoice->hide();
    layout->addWidget(m_noSystemVoice);

    // Connected only after the controls hold the stored values, otherwise filling them in would
    // already write settings. Typing in the voice ID waits for a pause, while the other controls
    // store at once.
    connect(m_enabled, &QCheckBox::toggled, this, &VoiceSection::store);
    connect(m_voiceId, &QLineEdit::textChanged, this, [this] { m_voiceIdWrite.schedule(); });
    connect(m_model, &QComboBox::currentIndexChanged, this, &VoiceSection::store);
    connect(m_volume, &QSlider::valueChanged, this, &VoiceSection::store);
    connect(m_try, &QPushButton::clicked, this, &VoiceSection::tryVoice);
    connect(m_warmUp, &QPushButton::clicked, this, &VoiceSection::warmUp);

    // Until the host answers, the section behaves as without a key.
    showKey(false);
    // The answers may come later; `showKey(false)` above has by then put the key rows and buttons
    // into a consistent state.
    m_host.hasFishKey(this, [this](bool has) { showKey(has); });
    m_host.hasSystemVoice(this, [this](bool has) { m_noSystemVoice->setVisible(!has); });
}

// Builds both forms of the row, the note with "Borrar" and the field with "Guardar"; `showKey`
// then shows one and hides the other. Enter in the field and the button lead to the same
// `saveKey`.
QWidget* VoiceSection::buildKeyRow() {
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QLabel* storedText = look::plainLabel(u"API key guardada ✓"_s, u"ok"_s, nullptr);
    m_deleteKey = new QPushButton(u"Borrar"_s);
    m_deleteKey->setProperty("look", u"link"_s);
    m_deleteKey->setCursor(Qt::PointingHandCursor);
    m_deleteKey->setAccessibleName(u"Borrar la API key"_s);
    m_stored = row({{storedText, 1}, {m_deleteKey, 0}});
    connect(m_deleteKey, &QPushButton::clicked, this, &VoiceSection::deleteKey);

    m_keyField = new QLineEdit;
    m_keyField->setEchoMode(QLineEdit::Password);
    m_keyField->setPlaceholderText(u"Pega tu API key"_s);
    m_keyField->setAccessibleName(u"API key de Fish Audio"_s);
    m_saveKey = new QPushButton(u"Guardar"_s);
    m_saveKey->setProperty("look", u"submit"_s);
    m_saveKey->setCursor(Qt::PointingHandCursor);
    m_form = row({{m_keyField, 1}, {m_saveKey, 0}});
    connect(m_saveKey, &QPushButton::clicked, this, &VoiceSection::saveKey);
    connect(m_keyField, &QLineEdit::returnPressed, this, &VoiceSection::saveKey);

    layout->addWidget(m_stored);
    layout->addWidget(m_form);
    return rows;
}

QString VoiceSection::status() const {
    // `isHidden` tells whether the label itself was hidden, whereas `isVisible` would also be
    // false while the panel around it is closed. The text can therefore be read with the panel
    // closed.
    return m_status->isHidden() ? QString() : m_status->text();
}

QString VoiceSection::systemVoiceNote() const {
    return m_noSystemVoice->isHidden() ? QString() : m_noSystemVoice->text();
}

QWidget* VoiceSection::labelled(const QString& label, QWidget* input) {
    auto* field = new QWidget;
    auto* layout = new QVBoxLayout(field);
    layout->setContentsMargins(0, look::kFieldAbove, 0, 0);
    layout->setSpacing(look::kFieldLabelGap);
    QLabel* text = look::plainLabel(label, u"term"_s, field);
    text->setBuddy(input);
    input->setAccessibleName(label);
    layout->addWidget(text);
    layout->addWidget(input);
    return field;
}

VoiceSettings VoiceSection::current() const {
    // The cast comes before the division, since whole numbers would give 0 for each step below 20:
    // 13 / 20 has to be 0.65. The voice ID is trimmed here, so stray spaces around a pasted one
    // are neither stored nor spoken with.
    return {m_enabled->isChecked(), m_voiceId->text().trimmed(), m_model->currentData().toString(),
            static_cast<double>(m_volume->value()) / kVolumeSteps};
}

void VoiceSection::hideEvent(QHideEvent* event) {
    // Closing the panel may come before the typing pause is over; flushing stores the pending
    // voice ID now.
    m_voiceIdWrite.flush();
    QWidget::hideEvent(event);
}

void VoiceSection::store() {
    // Writes all the settings together, so a change of model also stores a voice ID still being
    // typed; the pending write then stores it again with the finished text.
    if (!writeVoiceSettings(m_settings, current()))
        qCWarning(lcSettings) << "the voice settings could not be stored";
}

void VoiceSection::showKey(bool stored) {
    m_hasKey = stored;
    m_stored->setVisible(stored);
    m_form->setVisible(!stored);
    // Applies the present busy state again, because "Generar todas las frases" also depends on
    // `m_hasKey`, which therefore has to be set first. Passing `m_busy` rather than false keeps
    // the buttons off when the key changes during a running task.
    setBusy(m_busy);
}

void VoiceSection::setBusy(bool busy) {
    m_busy = busy;
    // The lambda takes `busy` by reference, so it is valid only while this call lasts. A sample
    // can be tried without a key, but generating the phrases needs one.
    m_focusReturn.apply(busy, [&] {
        m_try->setEnabled(!busy);
        m_warmUp->setEnabled(!busy && m_hasKey);
    });
}

void VoiceSection::showStatus(const QString& text) {
    m_status->setText(text);
    m_status->show();
}

void VoiceSection::saveKey() {
    const QString key = m_keyField->text();
    // Trimming serves only to detect a blank field; the host gets the text as it was entered.
    if (key.trimmed().isEmpty())
        return;
    m_host.setFishKey(key, this, [this](const Result<Nothing>& stored) {
        if (stored.isError())
            return;
        // The field is emptied and the row switched only once the host has stored the key. After
        // an error the form stays, with the text still in it.
        m_keyField->clear();
        showKey(true);
        showStatus(u"Clave guardada en el Administrador de credenciales."_s);
    });
}

void VoiceSection::deleteKey() {
    m_host.deleteFishKey(this, [this](const Result<Nothing>& deleted) {
        if (deleted.isError())
            return;
        // The note gives way to the field only after the host has confirmed the deletion.
        showKey(false);
        showStatus(u"Clave borrada."_s);
    });
}

void VoiceSection::tryVoice() {
    setBusy(true);
    showStatus(u"Generando…"_s);
    VoiceSettings settings = current();
    // Set on the copy alone: the sample is spoken even with "Hablar en voz alta" off, and the
    // user's choice is not changed.
    settings.enabled = true;
    // `speak` gets no context object, so the callback holds a `QPointer` and does nothing if the
    // section has been destroyed before the speech ends.
    m_voice.speak(PhraseVoice{u"greet"_s}, settings, [self = QPointer(this)] {
        if (!self)
            return;
        // An error here means the cloud voice failed, so its text is followed by the note that the
        // Windows voice was used; without one, the cloud voice spoke.
        const std::optional<QString> error = self->m_voice.lastVoiceError();
        self->showStatus(error ? *error + u" Se usó la voz de Windows."_s
                               : u"Voz de Fish Audio ✓"_s);
        self->setBusy(false);
    });
}

void VoiceSection::warmUp() {
    // Turns both buttons off, so no second run or sample can be started from here until the final
    // callback.
    setBusy(true);
    warmUpPhrases(
        current(), std::bind_front(&HostClient::fishTts, &m_host), this,
        [this](int done, int total) {
            showStatus(u"Generando frases %1/%2…"_s.arg(done).arg(total));
        },
        [this](const Result<Nothing>& warmed) {
            showStatus(warmed.isError() ? fishErrorText(warmed.error())
                                        : u"Todas las frases quedaron en caché ✓"_s);
            // Goes through `setBusy` so that the key is taken into account again: if it was
            // deleted during the run, the button for generating stays off.
            setBusy(false);
        });
}
