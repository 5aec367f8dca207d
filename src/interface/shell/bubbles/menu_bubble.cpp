/*
 * Builds the menu from a table: the constructor makes one button per row, lays a hidden countdown
 * badge over it and gives it a reader for the spoken text. Buttons, badges and readers sit in
 * three arrays that share one index, the entry's enum value, by which setBadge() and entryButton()
 * find them. A click is passed on as entryChosen() with that entry.
 */
#include "menu_bubble.h"

#include "shell/kit/accessible_roles.h"
#include "shell/kit/look.h"
#include "shell/kit/progress_bar.h"
#include "shell/kit/reader_countdown.h"
#include "shell/kit/tabular_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct EntryText {
    MenuBubble::Entry entry;
    const char16_t* text;
};

// The order here is the order on screen, while lookups go by enum value. Each Entry needs its own
// row, or its slots in the arrays stay null and setBadge() would dereference them.
constexpr std::array<EntryText, MenuBubble::kEntryCount> kEntries{{
    {MenuBubble::Entry::Focus, u"⏱️ Foco"},
    {MenuBubble::Entry::Notes, u"📝 Notas"},
    {MenuBubble::Entry::Today, u"📊 Hoy"},
    {MenuBubble::Entry::Agenda, u"📅 Agenda"},
    {MenuBubble::Entry::Settings, u"⚙️ Ajustes"},
    {MenuBubble::Entry::Hide, u"👻 Ocultar"},
    {MenuBubble::Entry::Quit, u"✖ Salir"},
}};

constexpr int kEntryPaddingX = 8;

// Works as an index because the enumerators count up from 0: Focus is 0 and Quit is 6, the last of
// the 7 slots.
std::size_t indexOf(MenuBubble::Entry entry) {
    return static_cast<std::size_t>(entry);
}

}  // namespace

MenuBubble::MenuBubble(QWidget* parent) : BubbleFrame(parent), m_progress(new ProgressBar(this)) {
    setPadding(
        QMargins(look::kMenuPadding, look::kMenuPadding, look::kMenuPadding, look::kMenuPadding));
    setBoxWidth(look::kMenuWidth);
    body()->setSpacing(look::kMenuEntrySpacing);
    body()->addWidget(m_progress);

    for (const EntryText& item : kEntries) {
        const QString text = QString::fromUtf16(item.text);
        auto* button = new QPushButton(text, this);
        const bool danger = item.entry == Entry::Quit;
        button->setProperty("look", danger ? QStringLiteral("danger") : QStringLiteral("entry"));
        button->setAccessibleName(accessibleText(text));
        button->setCursor(Qt::PointingHandCursor);
        // Keyboard focus only, so a click leaves no focus fill behind; Enter then presses it.
        button->setFocusPolicy(Qt::TabFocus);
        // Outside a dialog a push button answers Enter only with auto-default on; Space works
        // either way.
        button->setAutoDefault(true);
        button->setContextMenuPolicy(Qt::PreventContextMenu);
        // The button paints its own text; this layout just places the badge over it, with the
        // stretch pushing it right.
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(kEntryPaddingX, 0, kEntryPaddingX, 0);
        row->addStretch();
        // Muted, at the right end of the entry; clicks go to the entry.
        auto* badge = new TabularLabel(button);
        badge->setObjectName(QStringLiteral("badge"));
        badge->setColor(look::kMuted);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        badge->hide();
        row->addWidget(badge);
        connect(button, &QPushButton::clicked, this,
                [this, entry = item.entry] { emit entryChosen(entry); });
        body()->addWidget(button);
        m_entries[indexOf(item.entry)] = button;
        m_badges[indexOf(item.entry)] = badge;
        auto* reader = new ReaderCountdown(*button);
        // The spoken text changes when the reader tells it, not at each setBadge(), which updates
        // the visible badge right away.
        connect(reader, &ReaderCountdown::told, this, [button, badge](const QString& countdown) {
            badge->setAccessibleName(countdown);
            button->setAccessibleDescription(countdown);
        });
        m_badgeReaders[indexOf(item.entry)] = reader;
    }
}

void MenuBubble::setProgress(const QString& stageName, qint64 xp, const StageInfo& stage) {
    m_progress->setProgress(stageName, xp, stage);
}

void MenuBubble::setBadge(Entry entry, const QString& countdown) {
    m_badges[indexOf(entry)]->setTextOnScreen(countdown);
    m_badges[indexOf(entry)]->setVisible(!countdown.isEmpty());
    m_badgeReaders[indexOf(entry)]->setCountdown(countdown);
}

QPushButton* MenuBubble::entryButton(Entry entry) const {
    return m_entries[indexOf(entry)];
}
