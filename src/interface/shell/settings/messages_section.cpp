/*
 * Edits the user's name and a list of foldable messages, one text area per entry of
 * kMessageCatalogue, and writes both to the settings. m_entries runs parallel to the catalogue, so
 * one index serves for building, folding and storing. Typing schedules a write and refreshes the
 * badges; store then gathers all areas into one JSON object, leaving out those without text. An
 * area without lines of its own thus stands for the factory message, which it shows as its
 * placeholder.
 */
#include "messages_section.h"

#include "companion/message_settings.h"
#include "interface_logging.h"
#include "settings/settings_store.h"
#include "shell/kit/form_look.h"
#include "shell/kit/height_grip.h"
#include "shell/kit/look.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kAreaRows = 3;

const QString kIntro =
    u"Toca un mensaje para cambiarlo. Escribe uno por línea: si pones varios, "
    u"dice uno al azar. Vacío = el de fábrica."_s;
const QString kVoiceNote =
    u"Con voz de Fish Audio, cada mensaje nuevo se genera una vez y después sale gratis del "
    u"caché. Los que llevan {xp}, {min}, {tareas}, {evento} o {nota} cambian siempre, así que la "
    u"voz dice una frase fija y la burbuja muestra tu texto."_s;

// One message per line, trimmed, with blank lines dropped: "  Hola \n\n Vamos" gives "Hola" and
// "Vamos".
QStringList linesOf(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}

// The two general names come first, then the message's own; empty slots are skipped. A message
// with only xp gives "Puedes usar: {nombre} {usuario} {xp}".
QString hintFor(const CatalogueMessage& message) {
    QStringList names{u"{nombre}"_s, u"{usuario}"_s};
    for (const QStringView own : message.ownPlaceholders) {
        if (!own.isEmpty())
            names.append(u'{' + own.toString() + u'}');
    }
    return u"Puedes usar: "_s + names.join(u' ');
}

QLabel* wrappedLabel(const QString& text, const QString& lookName, QWidget* parent) {
    QLabel* label = look::plainLabel(text, lookName, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

MessagesSection::MessagesSection(SettingsStore& settings, QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_name(new QLineEdit),
      m_reset(new QPushButton(u"Volver a los mensajes de fábrica"_s)) {
    // Installed on this widget at once, so the widgets created without a parent get one, and with
    // it an owner, when they are added.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* nameLabel = look::plainLabel(u"Cómo te llama"_s, u"term"_s, this);
    nameLabel->setBuddy(m_name);
    m_name->setAccessibleName(u"Cómo te llama"_s);
    m_name->setMaxLength(static_cast<int>(kUserNameMaxLength));
    m_name->setPlaceholderText(u"Entrenador"_s);
    // Set before textChanged is connected, so showing the stored name does not schedule a write of
    // it.
    m_name->setText(readUserName(settings));
    m_name->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(m_name, &QLineEdit::textChanged, this, [this] { m_nameWrite.schedule(); });
    layout->addWidget(nameLabel);
    layout->addSpacing(look::kFieldLabelGap);
    layout->addWidget(m_name);
    layout->addSpacing(look::kFieldAbove);
    layout->addWidget(wrappedLabel(kIntro, u"hint"_s, this));

    // Sized once, before the loop: buildEntry fills the entries in place, and the title buttons
    // keep their index for good.
    m_entries.resize(static_cast<qsizetype>(kMessageCatalogue.size()));
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        layout->addSpacing(look::kFoldAbove);
        layout->addWidget(buildEntry(kMessageCatalogue.at(static_cast<size_t>(i)), m_entries[i]));
        connect(m_entries[i].title, &QPushButton::clicked, this, [this, i] { toggle(i); });
    }

    layout->addSpacing(look::kFieldAbove);
    layout->addWidget(wrappedLabel(kVoiceNote, u"hint"_s, this));
    m_reset->setProperty("look", u"link"_s);
    m_reset->setCursor(Qt::PointingHandCursor);
    connect(m_reset, &QPushButton::clicked, this, &MessagesSection::resetToFactory);
    layout->addSpacing(look::kFieldAbove);
    layout->addWidget(m_reset, 0, Qt::AlignLeft);
    // Only after the loop, as it reads the area of every entry.
    showOwnText();
}

// Builds the widgets of one message and records them in `entry`. The body starts hidden, to match
// the closed arrow in the title.
QWidget* MessagesSection::buildEntry(const CatalogueMessage& message, Entry& entry) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    entry.label = message.editorLabel.toString();
    entry.title = new QPushButton(u"▸ "_s + entry.label);
    entry.title->setProperty("look", u"fold"_s);
    // Read out without the arrow, which only draws whether the entry is open.
    entry.title->setAccessibleName(entry.label);
    entry.title->setCursor(Qt::PointingHandCursor);
    // A layout inside the button itself: the stretch pushes the badge to the right edge, clear of
    // the title text.
    auto* titleLayout = new QHBoxLayout(entry.title);
    titleLayout->setContentsMargins(0, 0, 2, 0);
    titleLayout->addStretch();
    entry.badge = look::plainLabel(u"propio"_s, u"badge"_s, entry.title);
    entry.badge->setFont(look::font(look::kSmallPx));
    titleLayout->addWidget(entry.badge, 0, Qt::AlignVCenter);
    layout->addWidget(entry.title);

    entry.body = new QWidget(box);
    auto* bodyLayout = new QVBoxLayout(entry.body);
    bodyLayout->setContentsMargins(0, look::kFieldLabelGap, 0, 0);
    bodyLayout->setSpacing(look::kFieldLabelGap);
    entry.area = new QPlainTextEdit;
    entry.area->setAccessibleName(entry.label);
    // Tab moves on to the next control instead of typing a tab into the message.
    entry.area->setTabChangesFocus(true);
    entry.area->setPlaceholderText(message.defaultLine.toString());
    // Filled before the connection below. Otherwise loading would schedule a write and call
    // showOwnText while later entries have no area yet.
    entry.area->setPlainText(storedMessageLines(m_settings, message.key).join(u'\n'));
    entry.area->setContextMenuPolicy(Qt::PreventContextMenu);
    const int lineHeight = entry.area->fontMetrics().lineSpacing();
    const QMargins frame = entry.area->contentsMargins();
    // Room for kAreaRows lines plus the frame and the document's margin at top and bottom: with
    // lines of 16, a frame of 1 and a margin of 4 that is 48 + 2 + 8 = 58. It is only the starting
    // height, as the grip below is given the area too.
    entry.area->setFixedHeight(kAreaRows * lineHeight + frame.top() + frame.bottom() +
                               2 * static_cast<int>(entry.area->document()->documentMargin()));
    connect(entry.area, &QPlainTextEdit::textChanged, this, [this] {
        m_messagesWrite.schedule();
        showOwnText();
    });
    entry.hint = look::plainLabel(hintFor(message), u"hint"_s, entry.body);
    entry.hint->setWordWrap(true);
    bodyLayout->addWidget(entry.area);
    bodyLayout->addWidget(new HeightGrip(*entry.area));
    bodyLayout->addWidget(entry.hint);
    entry.body->hide();
    layout->addWidget(entry.body);
    return box;
}

// The key is used as an index, here and in the two queries below, so the catalogue must keep the
// order of MessageKey.
QString MessagesSection::hint(MessageKey key) const {
    return m_entries.at(static_cast<qsizetype>(key)).hint->text();
}

bool MessagesSection::isOpen(MessageKey key) const {
    return m_open == static_cast<qsizetype>(key);
}

bool MessagesSection::hasOwnBadge(MessageKey key) const {
    // isHidden asks for the badge's own state; isVisible would also be false while the section
    // itself is not on screen.
    return !m_entries.at(static_cast<qsizetype>(key)).badge->isHidden();
}

// At most one entry is open, with -1 for none. With 2 open, a click on 2 closes it, while a click
// on 5 closes 2 and opens 5.
void MessagesSection::toggle(qsizetype index) {
    m_open = m_open == index ? -1 : index;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        const bool open = i == m_open;
        entry.title->setText((open ? u"▾ "_s : u"▸ "_s) + entry.label);
        entry.body->setVisible(open);
    }
    // After the loop, when the area's body is shown and the area can take the focus.
    if (m_open >= 0)
        m_entries[m_open].area->setFocus();
}

// Rebuilds the whole object from the areas and replaces what was stored, so a message emptied by
// the user simply loses its key. Keys are the catalogue's names, not positions.
void MessagesSection::store() {
    QJsonObject messages;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QStringList lines = linesOf(m_entries[i].area->toPlainText());
        if (!lines.isEmpty())
            messages.insert(kMessageCatalogue.at(static_cast<size_t>(i)).name.toString(),
                            QJsonArray::fromStringList(lines));
    }
    if (!m_settings.writeSetting(SettingKeys::messages, messages))
        qCWarning(lcSettings) << "the messages could not be stored";
}

void MessagesSection::storeName() {
    if (!m_settings.writeSetting(SettingKeys::userName, m_name->text()))
        qCWarning(lcSettings) << "the user's name could not be stored";
}

void MessagesSection::flush() {
    m_nameWrite.flush();
}

void MessagesSection::hideEvent(QHideEvent* event) {
    flush();
    QWidget::hideEvent(event);
}

// Text of spaces and blank lines alone does not count as own, which agrees with linesOf finding no
// lines in it. The reset link shows only while at least one message has text.
void MessagesSection::showOwnText() {
    bool any = false;
    for (const Entry& entry : std::as_const(m_entries)) {
        const bool own = !entry.area->toPlainText().trimmed().isEmpty();
        entry.badge->setVisible(own);
        any = any || own;
    }
    m_reset->setVisible(any);
}

void MessagesSection::resetToFactory() {
    for (Entry& entry : m_entries) {
        // Keeps clear() from emitting textChanged, which would schedule a write and refresh all
        // badges once per entry. The single write and refresh below take its place.
        const QSignalBlocker quiet(entry.area);
        entry.area->clear();
    }
    // Written at once, without waiting for a scheduled write. Should store run afterwards, it
    // finds the areas empty and writes the same empty object.
    if (!m_settings.writeSetting(SettingKeys::messages, QJsonObject{}))
        qCWarning(lcSettings) << "the messages could not be stored";
    showOwnText();
}
