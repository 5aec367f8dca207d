/*
 * Stacks the settings sections in one column and turns each control's change into a stored
 * setting, a host call or a signal for the owner. Slider values are snapped to tens and shown at
 * once, but `mascotSizeChosen` waits for the end of a drag or key press, which `eventFilter` helps
 * to detect. The boxes for always on top and autostart first go back to their old state and change
 * only through `showConfirmed`. `buildSystem` creates the controls that the rest of the
 * constructor fills in, so it has to run before them.
 */
#include "settings_panel.h"

#include "google_section.h"
#include "host_client.h"
#include "interface_logging.h"
#include "messages_section.h"
#include "settings/settings_store.h"
#include "shell/kit/form_look.h"
#include "shell/kit/look.h"
#include "voice_section.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSizeMin = 50;
constexpr int kSizeMax = 200;
constexpr int kSizeStep = 10;

// Every section the panel may hold, top to bottom.
const QStringList kSectionOrder{u"Sistema"_s, u"Nombre"_s,           u"Mensajes"_s,
                                u"Avatar"_s,  u"Voz (Fish Audio)"_s, u"Google Calendar y Tasks"_s,
                                u"Probar"_s};

// Rounds to the nearest multiple of ten, halves upwards: 94 gives 99 / 10 * 10 = 90, and 95 gives
// 100. Both ends of the slider's range are multiples of ten, so a value within the range stays
// within it.
int snappedSize(int percent) {
    return (percent + kSizeStep / 2) / kSizeStep * kSizeStep;
}

}  // namespace

SettingsPanel::SettingsPanel(HostClient& host, SettingsStore& settings, VoiceOutput& voice,
                             bool alwaysOnTop, int mascotSize, QWidget* parent)
    : QWidget(parent), m_host(host), m_settings(settings) {
    setStyleSheet(look::formStyleSheet());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(look::kSectionAbove);
    // These two go straight into the layout, first and last in `kSectionOrder`; `addSection` then
    // finds the places between them.
    layout->addWidget(buildSystem());
    layout->addWidget(buildTry());
    addSection(u"Mensajes"_s, new MessagesSection(settings));
    addSection(u"Voz (Fish Audio)"_s, new VoiceSection(host, settings, voice));
    m_google = new GoogleSection(host);
    addSection(u"Google Calendar y Tasks"_s, m_google);

    // Set before the slider moves: `valueChanged` runs `chooseSize`, which finds a size in whole
    // tens already chosen and announces nothing. The label is also written directly, because
    // `setRange` has already left the slider at 50 and setting 50 again emits no signal.
    m_chosenSize = mascotSize;
    m_size->setValue(mascotSize);
    showSize(mascotSize);
    setAlwaysOnTop(alwaysOnTop);

    // Disabled until the host has answered, so the user cannot flip a state that is not known yet.
    // The answer is shown through `showConfirmed`, or it would be sent back to the host as a
    // request.
    m_autostart->setEnabled(false);
    m_host.autostartIsEnabled(this, [this](bool enabled) {
        showConfirmed(m_autostart, enabled);
        m_autostart->setEnabled(true);
    });
}

QWidget* SettingsPanel::buildSystem() {
    QGroupBox* system = look::section(u"Sistema"_s);
    auto* layout = static_cast<QVBoxLayout*>(system->layout());

    auto* size = new QWidget;
    auto* sizeLayout = new QVBoxLayout(size);
    sizeLayout->setContentsMargins(0, 0, 0, look::kSliderBelow);
    sizeLayout->setSpacing(look::kSliderLabelGap);
    m_sizeLabel = look::plainLabel({}, {}, size);
    m_size = new QSlider(Qt::Horizontal, size);
    m_size->setRange(kSizeMin, kSizeMax);
    m_size->setSingleStep(kSizeStep);
    m_size->setPageStep(kSizeStep);
    m_size->setAccessibleName(u"Tamaño de la mascota"_s);
    m_sizeLabel->setBuddy(m_size);
    sizeLayout->addWidget(m_sizeLabel);
    sizeLayout->addWidget(m_size);
    layout->addWidget(size);
    connect(m_size, &QSlider::valueChanged, this, [this](int value) {
        const int snapped = snappedSize(value);
        // A value between steps, say 93, is replaced by 90, and `setValue` enters this handler
        // again with 90. That inner call does the work, so the outer one returns, and neither the
        // label nor the mascot gets 93.
        if (snapped != value) {
            m_size->setValue(snapped);
            return;
        }
        showSize(value);
        // A drag or a held key hands the size over when it ends; anything else (a click beside
        // the handle, the wheel on the focused slider, a screen reader setting the value) is an
        // adjustment of its own.
        if (!m_size->isSliderDown() && !m_sizeKeyHeld)
            chooseSize();
    });
    connect(m_size, &QSlider::sliderReleased, this, &SettingsPanel::chooseSize);
    m_size->installEventFilter(this);

    // These two show what the system says. Whatever flips them (a click, Space, a screen reader's
    // action) asks the system; the box goes back until the system has done it.
    m_alwaysOnTop = new QCheckBox;
    // `toggled` arrives after the box has flipped, so `!wanted` is the state it had before. The
    // signal carries no value; the box changes for good when `setAlwaysOnTop` brings the host's
    // report.
    connect(m_alwaysOnTop, &QCheckBox::toggled, this, [this](bool wanted) {
        showConfirmed(m_alwaysOnTop, !wanted);
        emit alwaysOnTopToggled();
    });
    m_autostart = new QCheckBox;
    connect(m_autostart, &QCheckBox::toggled, this, [this](bool wanted) {
        showConfirmed(m_autostart, !wanted);
        switchAutostart(wanted);
    });

    m_hideOnFullscreen = new QCheckBox;
    // Set before `connect`, so showing the stored value does not write it back. The fallback
    // `true` leaves the box ticked when no such setting is stored.
    m_hideOnFullscreen->setChecked(
        m_settings.readSetting(SettingKeys::hideOnFullscreen).toBool(true));
    connect(m_hideOnFullscreen, &QCheckBox::toggled, this, [this](bool enabled) {
        // A failed write is only logged: the host still gets the new value, which then holds for
        // this run but is not stored.
        if (!m_settings.writeSetting(SettingKeys::hideOnFullscreen, enabled))
            qCWarning(lcSettings) << "hiding on full screen could not be stored";
        m_host.setHideOnFullscreen(enabled);
    });
    m_keepAwake = new QCheckBox;
    m_keepAwake->setChecked(m_settings.readSetting(SettingKeys::keepAwake).toBool(true));
    connect(m_keepAwake, &QCheckBox::toggled, this, [this](bool enabled) {
        if (!m_settings.writeSetting(SettingKeys::keepAwake, enabled))
            qCWarning(lcSettings) << "keeping awake could not be stored";
        m_host.setKeepAwake(enabled);
    });

    layout->addWidget(checkRow(m_alwaysOnTop, u"Siempre encima de otras ventanas"_s));
    layout->addWidget(checkRow(m_autostart, u"Iniciar con Windows"_s));
    layout->addWidget(
        checkRow(m_hideOnFullscreen, u"Ocultarse en juegos y videos a pantalla completa"_s));
    layout->addWidget(checkRow(m_keepAwake, u"No dejar que la PC se suspenda ni se bloquee"_s));
    // Ctrl+Alt+Espacio, from anywhere on the desktop; it can be turned off where it gets in the
    // way of another program.
    m_globalShortcut = new QCheckBox;
    m_globalShortcut->setChecked(m_settings.readSetting(SettingKeys::globalShortcut).toBool(true));
    m_globalShortcut->setToolTip(u"Ctrl+Alt+Espacio abre el menú desde cualquier programa"_s);
    // Only passed on: unlike the two boxes above, this one neither writes its setting nor calls
    // the host here.
    connect(m_globalShortcut, &QCheckBox::toggled, this, &SettingsPanel::globalShortcutToggled);
    layout->addWidget(checkRow(m_globalShortcut, u"Atajo para abrir a Chispín"_s));
    return system;
}

// The box and its text, which wraps in the panel's width; a click anywhere on the row is a click on
// the box.
QWidget* SettingsPanel::checkRow(QCheckBox* box, const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(look::kCheckTextGap);
    box->setAccessibleName(text);
    box->setCursor(Qt::PointingHandCursor);
    QLabel* label = look::plainLabel(text, {}, row);
    label->setWordWrap(true);
    label->setBuddy(box);
    layout->addWidget(box, 0, Qt::AlignTop);
    layout->addWidget(label, 1);
    row->setCursor(Qt::PointingHandCursor);
    // A `QLabel` with plain text leaves mouse events to its parent, so clicks on the text reach
    // the row and its filter. An enabled box handles its own clicks, so they do not toggle it
    // twice.
    row->installEventFilter(this);
    m_rows.insert(row, box);
    return row;
}

QWidget* SettingsPanel::buildTry() {
    QGroupBox* group = look::section(u"Probar"_s);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, look::kChipsAbove - look::kSectionSpacing, 0, 0);
    rowLayout->setSpacing(look::kChipGap);
    const QList<std::pair<QString, QString>> previews{
        {u"Reposo"_s, u"idle"_s}, {u"Foco"_s, u"focus"_s}, {u"Hablar"_s, u"talk"_s}};
    for (const auto& [label, animation] : previews) {
        auto* button = new QPushButton(label);
        // `animation` is captured by copy, because `previews` is gone once this method returns and
        // the button lives on.
        connect(button, &QPushButton::clicked, this,
                [this, animation] { emit previewRequested(animation); });
        m_tryButtons.append(button);
    }
    auto* water = new QPushButton(u"Aviso de agua"_s);
    connect(water, &QPushButton::clicked, this, &SettingsPanel::waterTestRequested);
    m_tryButtons.append(water);
    for (QPushButton* button : m_tryButtons) {
        button->setProperty("look", u"chip"_s);
        button->setCursor(Qt::PointingHandCursor);
        rowLayout->addWidget(button);
    }
    rowLayout->addStretch();
    group->layout()->addWidget(row);
    return group;
}

// Places the section before the first group that ranks after it. With "Sistema" (0), "Mensajes"
// (2) and "Probar" (6) present, "Voz (Fish Audio)" (4) stops at index 2, just before "Probar". A
// legend that `kSectionOrder` does not list ranks -1 and so goes above the listed ones. The
// comparison uses group titles, so a legend has to match its entry in the list exactly.
void SettingsPanel::addSection(const QString& legend, QWidget* content) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    const qsizetype rank = kSectionOrder.indexOf(legend);
    int at = 0;
    while (at < layout->count()) {
        const auto* group = qobject_cast<QGroupBox*>(layout->itemAt(at)->widget());
        if (group && kSectionOrder.indexOf(group->title()) > rank)
            break;
        ++at;
    }
    QGroupBox* group = look::section(legend);
    group->layout()->addWidget(content);
    layout->insertWidget(at, group);
}

void SettingsPanel::setAlwaysOnTop(bool enabled) {
    showConfirmed(m_alwaysOnTop, enabled);
}

// Shows the system's state without taking it for a wish of the user's.
void SettingsPanel::showConfirmed(QCheckBox* box, bool checked) {
    // Without the blocker `setChecked` would emit `toggled`, and the handlers of the two system
    // boxes would turn the box back and send a new request.
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

QString SettingsPanel::sizeText() const {
    return m_sizeLabel->text();
}

void SettingsPanel::showSize(int percent) {
    m_sizeLabel->setText(u"Tamaño de la mascota: %1 %"_s.arg(percent));
}

// Hands the slider's size to the mascot, once per size.
void SettingsPanel::chooseSize() {
    // Several events can end one adjustment, such as a key release followed by the loss of focus,
    // and a release may come with no change at all. Comparing with the last size handed over lets
    // only the first real change through.
    if (m_size->value() == m_chosenSize)
        return;
    m_chosenSize = m_size->value();
    emit mascotSizeChosen(m_chosenSize);
}

void SettingsPanel::switchAutostart(bool wanted) {
    // On an error nothing is left to undo: the `toggled` handler has already put the box back to
    // its earlier state. Only a success moves it to `wanted`.
    auto shown = [this, wanted](const Result<Nothing>& switched) {
        if (!switched.isError())
            showConfirmed(m_autostart, wanted);
    };
    if (wanted)
        m_host.autostartEnable(this, shown);
    else
        m_host.autostartDisable(this, shown);
}

bool SettingsPanel::eventFilter(QObject* watched, QEvent* event) {
    // `value` gives null for objects that are not check box rows, the slider among them. The cast
    // below comes before the type is known, so `button()` may be read only after the type test has
    // matched.
    if (QCheckBox* box = m_rows.value(watched)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
            box->isEnabled()) {
            // Goes through `click` so that `toggled` fires just as for a click on the box itself.
            // The `isEnabled` test keeps the row inactive while the autostart state is still
            // awaited.
            box->click();
            return true;
        }
    }
    if (watched == m_size) {
        // The filter runs before the slider handles the key, so the flag is already set when
        // `valueChanged` arrives. A held key sends repeated releases marked as auto-repeat, which
        // are skipped: going from 100 to 130 with the arrow held announces 130 once. Losing the
        // focus also ends the adjustment, since the real release would then go to another widget.
        if (event->type() == QEvent::KeyPress) {
            m_sizeKeyHeld = true;
        } else if ((event->type() == QEvent::KeyRelease &&
                    !static_cast<QKeyEvent*>(event)->isAutoRepeat()) ||
                   event->type() == QEvent::FocusOut) {
            m_sizeKeyHeld = false;
            chooseSize();
        }
    }
    // The slider's events are watched but not consumed, so its own key handling still works.
    return QWidget::eventFilter(watched, event);
}
