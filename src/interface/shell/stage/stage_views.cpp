/*
 * Shows the core's state above the mascot through four widgets, the speech bubble, the menu, the
 * panel frame and the focus pill, and sends what the person does in them back to the core or the
 * host. Widgets do not switch views themselves: a press changes ShellState, whose signals come
 * back to the show methods here, and updateVisibility then decides which widget is seen. Panel
 * contents are made when their view opens and filled from the current state, while the menu and
 * its badges are kept up to date throughout.
 */
#include "stage_views.h"

#include "avatar/display_names.h"
#include "clock.h"
#include "companion/day_key.h"
#include "companion/routine_timings.h"
#include "companion/stage_for_xp.h"
#include "host_client.h"
#include "shell/avatar_editor/avatar_editor.h"
#include "shell/bubbles/focus_pill.h"
#include "shell/bubbles/speech_bubble.h"
#include "shell/core/companion_core.h"
#include "shell/kit/enter_presses_buttons.h"
#include "shell/kit/focused_wheel.h"
#include "shell/kit/keys_on_screen_only.h"
#include "shell/kit/panel_frame.h"
#include "shell/panels/agenda_panel.h"
#include "shell/panels/focus_panel.h"
#include "shell/panels/notes_panel.h"
#include "shell/panels/today_panel.h"
#include "shell/settings/google_section.h"
#include "shell/settings/names_editor.h"
#include "shell/settings/settings_panel.h"
#include "stage_widget.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

StageViews::StageViews(CompanionCore& core, HostClient& host, SettingsStore& settings, Clock& clock,
                       StageWidget& stage, QObject* parent)
    : QObject(parent),
      m_core(core),
      m_host(host),
      m_settings(settings),
      m_clock(clock),
      m_stage(stage),
      m_speech(new SpeechBubble(clock)),
      m_menu(new MenuBubble),
      m_pill(new FocusPill),
      m_panel(new PanelFrame),
      m_countdown(clock.createTimer()) {
    // Scrolling a panel never changes the settings the pointer passes over, and Enter presses
    // the focused button everywhere.
    qApp->installEventFilter(new FocusedWheel(this));
    // Qt runs the filter installed last first, so for an application event KeysOnScreenOnly comes
    // before this one, and FocusedWheel after it. All three are children of this object and stop
    // filtering when it is destroyed.
    qApp->installEventFilter(new EnterPressesButtons(this));
    qApp->installEventFilter(new KeysOnScreenOnly(this));
    // Top to bottom; only one of them shows at a time.
    for (QWidget* item : {static_cast<QWidget*>(m_speech), static_cast<QWidget*>(m_menu),
                          static_cast<QWidget*>(m_panel), static_cast<QWidget*>(m_pill)}) {
        // An explicit hide keeps the widget from appearing along with the stage; from then on
        // updateVisibility alone decides.
        item->hide();
        m_stage.addItem(item);
    }

    ShellState& state = core.state();
    connect(&state, &ShellState::viewChanged, this, &StageViews::showView);
    connect(&state, &ShellState::bubbleChanged, this, &StageViews::showBubble);
    connect(&state, &ShellState::focusBlockChanged, this, &StageViews::showFocusBlock);
    connect(&core.progress(), &Progress::progressChanged, this, &StageViews::showProgress);
    connect(&core, &CompanionCore::speciesChanged, this, &StageViews::showProgress);
    connect(&core.agenda(), &AgendaState::changed, this, &StageViews::showAgenda);

    connect(m_speech, &SpeechBubble::actionPressed, this, [this](const QString& label) {
        // The press carries only a label, so the id is taken from the bubble on show at that
        // moment. If the bubble is already gone, the press does nothing.
        if (const auto& bubble = m_core.state().bubble())
            m_core.state().pressAction(bubble->id, label);
    });
    connect(m_menu, &MenuBubble::entryChosen, this, &StageViews::chooseEntry);
    connect(m_pill, &FocusPill::pressed, this,
            [this] { m_core.state().openView(ShellView::Focus); });
    connect(m_panel, &PanelFrame::backPressed, this,
            [this] { m_core.state().openView(ShellView::Menu); });
    // A panel is fitted again once the window has its new size or the stage its new layout:
    // the mascot's size arrives before the window takes it.
    m_stage.installEventFilter(this);
    connect(&m_stage, &StageWidget::layoutApplied, this, &StageViews::fitPanel);

    // The signals report later changes only, so the widgets are brought up to the present state
    // once here.
    showProgress();
    showFocusBlock();
    showBubble();
    showAgenda();
}

StageViews::~StageViews() = default;

void StageViews::setSpriteSize(double spriteSize) {
    m_spriteSize = spriteSize;
    fitPanel();
}

// The panels, in the menu's order: what each is called, whether it takes the wide frame, how its
// content is made and what fills it once it stands in the frame. Every other view is no panel.
const StageViews::PanelKind* StageViews::panelKind(ShellView view) {
    // Built on the first call and kept for the rest of the program, so the returned pointers stay
    // valid. A new panel needs a row here, a view, a menu entry and a case in chooseEntry; a null
    // fill means the content needs nothing from these views after it is made.
    static const PanelKind kinds[] = {
        {ShellView::Focus, MenuBubble::Entry::Focus, u"Foco"_s, false, &StageViews::makeFocusPanel,
         &StageViews::showFocusBlock},
        {ShellView::Notes, MenuBubble::Entry::Notes, u"Notas"_s, false, &StageViews::makeNotesPanel,
         nullptr},
        {ShellView::Today, MenuBubble::Entry::Today, u"Hoy"_s, false, &StageViews::makeTodayPanel,
         &StageViews::showProgress},
        {ShellView::Agenda, MenuBubble::Entry::Agenda, u"Agenda"_s, false,
         &StageViews::makeAgendaPanel, &StageViews::showAgenda},
        {ShellView::Settings, MenuBubble::Entry::Settings, u"Ajustes"_s, true,
         &StageViews::makeSettingsPanel, nullptr},
    };
    for (const PanelKind& kind : kinds)
        if (kind.view == view)
            return &kind;
    // Callers also use the null result as the test for "not a panel", which covers Closed and
    // Menu.
    return nullptr;
}

void StageViews::showView(ShellView view) {
    const PanelKind* kind = panelKind(view);
    // Read before openPanel or the reset below overwrites it. Going from Notes to Menu,
    // m_panelView becomes Closed while panelBefore still says Notes, so placeFocus can pick the
    // Notes entry.
    const ShellView panelBefore = m_panelView;
    if (kind)
        openPanel(*kind);
    else
        // A panel opened again starts afresh: the notes on today, with no filter.
        m_panelView = ShellView::Closed;
    // Visibility is settled before the focus is placed: updateVisibility takes the focus off
    // controls it has hidden, and the target has to be on screen to receive keys.
    updateVisibility();
    placeFocus(view, panelBefore);
    if (view != ShellView::Closed)
        emit wantsKeyboard();
}

// The keyboard goes where the person can see it: into a panel that opens (its own choice of
// control, else the back button), and to the menu's entry of the panel that closed (else its
// first entry).
void StageViews::placeFocus(ShellView view, ShellView panelBefore) {
    QWidget* target = nullptr;
    if (panelKind(view) != nullptr) {
        // A panel that is merely shown again keeps its focus. For a newly opened one,
        // focusWidget() is non-null if the content already chose a control, even while the window
        // is inactive, and that choice is respected.
        if (view != panelBefore && m_panel->content()->focusWidget() == nullptr)
            target = m_panel->backButton();
    } else if (view == ShellView::Menu) {
        const PanelKind* closed = panelKind(panelBefore);
        target = m_menu->entryButton(closed ? closed->entry : MenuBubble::Entry::Focus);
    }
    if (target != nullptr)
        target->setFocus(Qt::OtherFocusReason);
}

void StageViews::openFromOutside() {
    ShellState& state = m_core.state();
    const auto& bubble = state.bubble();
    // A bubble that waits for an answer comes first, so the call does not cover it with the menu.
    // Without actions, or with another view open, the menu opens instead.
    if (state.view() == ShellView::Closed && bubble && !bubble->actions.isEmpty()) {
        m_speech->focusFirstAction();
        emit wantsKeyboard();
        return;
    }
    if (state.view() != ShellView::Menu) {
        // The state's viewChanged leads to showView, which places the focus and emits
        // wantsKeyboard, so neither is repeated here.
        state.openView(ShellView::Menu);
        return;
    }
    // The menu is already open, so no change of view would follow; the focus and the keyboard are
    // asked for directly.
    m_menu->entryButton(MenuBubble::Entry::Focus)->setFocus(Qt::OtherFocusReason);
    emit wantsKeyboard();
}

void StageViews::showBubble() {
    const auto& bubble = m_core.state().bubble();
    // Taken before anything below can show the bubble, so that announce() is told whether it has
    // newly appeared (true) or only changed its content (false).
    const bool wasShowing = m_speech->isVisible();
    if (bubble) {
        m_speech->setText(bubble->text);
        QStringList labels;
        for (const BubbleAction& action : bubble->actions)
            labels.append(action.label);
        m_speech->setActions(labels);
        m_speech->popIn();
    }
    updateVisibility();
    // A bubble that arrives while the menu or a panel is open gets its text but stays hidden; it
    // is neither announced nor given the focus then.
    if (bubble && m_speech->isVisible()) {
        m_speech->announce(!wasShowing);
        // Answered from the keyboard, too, once the window is active.
        m_speech->focusFirstAction();
    }
}

void StageViews::showFocusBlock() {
    const auto& block = m_core.state().focusBlock();
    if (m_focusPanel)
        m_focusPanel->setBlock(block);
    if (block) {
        updateCountdown();
    } else {
        // Without a block the timer would have nothing to count, and an empty badge removes the
        // last countdown from the menu.
        m_countdown->stop();
        m_menu->setBadge(MenuBubble::Entry::Focus, {});
    }
    updateVisibility();
}

void StageViews::updateCountdown() {
    const auto& block = m_core.state().focusBlock();
    if (!block)
        return;
    // Worked out afresh from the block and the clock, not by subtracting a tick, so a late timer
    // does not make the countdown drift. The pill, the badge and the panel get the same text.
    const QString countdown = focusCountdown(*block, m_clock.nowMs());
    m_pill->setCountdown(countdown);
    m_menu->setBadge(MenuBubble::Entry::Focus, countdown);
    if (m_focusPanel)
        m_focusPanel->setCountdown(countdown);
    // Each run arms the next one. The chain ends when showFocusBlock stops the timer, or at the
    // check above once the block is gone.
    m_countdown->start(kCountdownTickMs, [this] { updateCountdown(); });
}

void StageViews::showProgress() {
    const qint64 xp = m_core.progress().xp();
    // The stage comes from the XP alone, and the name shown is looked up for that stage's species;
    // a new name from the settings therefore only needs this method to run again.
    const StageInfo stage = stageForXp(xp);
    const QString name = displayName(m_settings, stage.species);
    m_menu->setProgress(name, xp, stage);
    if (m_todayPanel) {
        m_todayPanel->setProgress(name, xp, stage);
        m_todayPanel->setToday(m_core.progress().today());
    }
}

void StageViews::showAgenda() {
    const AgendaState& agenda = m_core.agenda();
    // An agenda that has not been loaded counts as 0, and 0 gives an empty badge instead of a "0";
    // three tasks due by today give "3".
    const qsizetype due =
        agenda.agenda() ? tasksDueBy(*agenda.agenda(), dayKey(m_clock.nowMs())) : 0;
    m_menu->setBadge(MenuBubble::Entry::Agenda, due > 0 ? QString::number(due) : QString());
    if (m_agendaPanel)
        m_agendaPanel->setAgendaState(agenda.googleStatus(), agenda.agenda(), agenda.error(),
                                      agenda.isLoading(), m_clock.nowMs());
}

void StageViews::openPanel(const PanelKind& kind) {
    // The same panel asked for again keeps its content, with whatever was typed in it. After a
    // close, m_panelView is Closed, so this test fails and the content is made anew.
    if (kind.view == m_panelView && m_panel->content())
        return;
    m_panelView = kind.view;
    m_panel->setTitle(kind.title);
    m_panel->setWide(kind.wide);
    // The content is made before fill runs, because the make methods set the pointers, such as
    // m_todayPanel, that the fill methods check before they write to a panel.
    m_panel->setContent((this->*kind.make)());
    if (kind.fill)
        (this->*kind.fill)();
    fitPanel();
}

QWidget* StageViews::makeTodayPanel() {
    auto* today = new TodayPanel;
    connect(today, &TodayPanel::drinkWaterPressed, this, [this] { m_core.water().drinkWater(); });
    m_todayPanel = today;
    return today;
}

QWidget* StageViews::makeFocusPanel() {
    auto* focus = new FocusPanel;
    connect(focus, &FocusPanel::durationChosen, this,
            [this](qint64 minutes) { m_core.focus().startFocus(minutes); });
    connect(focus, &FocusPanel::cancelPressed, this, [this] { m_core.focus().cancelFocus(); });
    m_focusPanel = focus;
    return focus;
}

QWidget* StageViews::makeNotesPanel() {
    auto* notes = new NotesPanel(m_core.database(), m_settings, m_clock);
    connect(notes, &NotesPanel::remindersChanged, this,
            [this] { m_core.noteReminders().checkDueNotes(); });
    // The panel is the receiver, so Qt drops this connection when the panel is destroyed, although
    // the core lives on.
    connect(&m_core, &CompanionCore::dayChanged, notes, &NotesPanel::followDay);
    return notes;
}

QWidget* StageViews::makeAgendaPanel() {
    auto* agenda = new AgendaPanel;
    connect(agenda, &AgendaPanel::refreshPressed, &m_core.agenda(), &AgendaState::refreshAgenda);
    connect(agenda, &AgendaPanel::settingsRequested, this,
            [this] { m_core.state().openView(ShellView::Settings); });
    m_agendaPanel = agenda;
    return agenda;
}

QWidget* StageViews::makeSettingsPanel() {
    ShellState& state = m_core.state();
    AlwaysOnTopChoice& alwaysOnTop = m_core.alwaysOnTop();
    auto* settings = new SettingsPanel(m_host, m_settings, m_core.voice(), alwaysOnTop.enabled(),
                                       m_core.mascotSize());
    connect(&alwaysOnTop, &AlwaysOnTopChoice::changed, settings, &SettingsPanel::setAlwaysOnTop);
    connect(settings, &SettingsPanel::mascotSizeChosen, &m_core, &CompanionCore::setMascotSize);
    // The request is the opposite of the state the core holds, not the state of the control. The
    // panel is corrected through AlwaysOnTopChoice::changed, connected above.
    connect(settings, &SettingsPanel::alwaysOnTopToggled, this,
            [this] { m_host.setAlwaysOnTop(!m_core.alwaysOnTop().enabled()); });
    connect(settings, &SettingsPanel::previewRequested, &m_core, &CompanionCore::previewAnimation);
    connect(settings, &SettingsPanel::globalShortcutToggled, &m_core,
            &CompanionCore::setGlobalShortcut);
    connect(settings, &SettingsPanel::waterTestRequested, this,
            [this] { m_core.water().showWaterReminder(); });
    // A section's change may be reported after the panel, or these views, are gone.
    const QPointer<StageViews> views(this);
    settings->addSection(u"Nombre"_s, new NamesEditor(m_settings, [views] {
                             if (views)
                                 views->showProgress();
                         }));
    // The avatar section exists only if setAvatarImageWork has supplied a cut-out function before
    // this panel is made.
    if (m_avatarWork.cutOut) {
        auto* avatar =
            new AvatarEditor(m_settings, m_core.progress(), m_clock, m_avatarWork, [views] {
                if (views)
                    emit views->avatarChanged();
            });
        connect(avatar, &AvatarEditor::filePickerOpening, &state, &ShellState::setFilePickerOpen);
        settings->addSection(u"Avatar"_s, avatar);
    }
    AgendaState& agenda = m_core.agenda();
    // Set once for the status known now; the connection below follows later changes. Its context
    // is the Google section, so the lambda, which holds a plain pointer to the panel, no longer
    // runs once that section is destroyed.
    settings->google()->setStatus(agenda.googleStatus());
    connect(&agenda, &AgendaState::changed, settings->google(),
            [settings, &agenda] { settings->google()->setStatus(agenda.googleStatus()); });
    connect(settings->google(), &GoogleSection::changed, &agenda, &AgendaState::refreshAgenda);
    return settings;
}

bool StageViews::eventFilter(QObject* watched, QEvent* event) {
    // Only observed: the stage still handles its own resize.
    if (watched == &m_stage && event->type() == QEvent::Resize)
        fitPanel();
    return QObject::eventFilter(watched, event);
}

void StageViews::fitPanel() {
    // The cap depends on three values that arrive at different times, so this runs after a change
    // of sprite size, stage size or stage layout, and for each newly opened panel.
    m_panel->setHeightCap(m_stage.height(), m_spriteSize, m_stage.stageLayout().under);
}

void StageViews::chooseEntry(MenuBubble::Entry entry) {
    ShellState& state = m_core.state();
    switch (entry) {
        case MenuBubble::Entry::Focus:
            state.openView(ShellView::Focus);
            break;
        case MenuBubble::Entry::Notes:
            state.openView(ShellView::Notes);
            break;
        case MenuBubble::Entry::Today:
            state.openView(ShellView::Today);
            break;
        case MenuBubble::Entry::Agenda:
            state.openView(ShellView::Agenda);
            break;
        case MenuBubble::Entry::Settings:
            state.openView(ShellView::Settings);
            break;
        // Hide and Quit open no view: one goes to the shell state, the other straight to the host.
        case MenuBubble::Entry::Hide:
            state.hideWindow();
            break;
        case MenuBubble::Entry::Quit:
            m_host.quit();
            break;
    }
}

// Exactly one thing shows above the mascot, or nothing.
void StageViews::updateVisibility() {
    const ShellState& state = m_core.state();
    const ShellView view = state.view();
    const bool closed = view == ShellView::Closed;
    // An open view outranks the bubble, and the bubble outranks the pill. If a bubble arrives
    // during a focus block with the view closed, the pill gives way and returns when the bubble is
    // gone.
    m_speech->setVisible(closed && state.bubble());
    m_pill->setVisible(closed && !state.bubble() && state.focusBlock());
    m_menu->setVisible(view == ShellView::Menu);
    m_panel->setVisible(panelKind(view) != nullptr);
    // Qt moves the focus off a control that hides only while the window is active; a key pressed
    // later would still reach the hidden control.
    QWidget* window = m_stage.window();
    QWidget* focused = window->focusWidget();
    if (focused != nullptr && !focused->isVisible()) {
        focused->clearFocus();
        // The window itself has the keyboard now. Screen readers are told, or they would keep the
        // hidden control as the focus and stay silent when the same control takes it again.
        if (window->isActiveWindow()) {
            QAccessibleEvent onWindow(window, QAccessible::Focus);
            QAccessible::updateAccessibility(&onWindow);
        }
    }
    // Emitted on each pass, even if no widget was shown or hidden, since a new text can change the
    // area the bubble covers.
    emit changed();
}
