#pragma once

#include "companion/stage_for_xp.h"
#include "shell/kit/bubble_frame.h"

#include <array>

class ProgressBar;
class QPushButton;
class ReaderCountdown;
class TabularLabel;

// The menu: the progress bar of the active avatar on top, then the seven entries. An entry is
// chosen by a click, or by Enter or Space while it has the keyboard focus; the menu only says
// which, it acts on nothing itself.
class MenuBubble final : public BubbleFrame {
    Q_OBJECT
public:
    enum class Entry { Focus, Notes, Today, Agenda, Settings, Hide, Quit };
    Q_ENUM(Entry)
    static constexpr int kEntryCount = 7;

    explicit MenuBubble(QWidget* parent = nullptr);

    void setProgress(const QString& stageName, qint64 xp, const StageInfo& stage);
    // The countdown at the right end of an entry, and the entry's description for screen
    // readers, which follows it once a minute; an empty text hides it.
    void setBadge(Entry entry, const QString& countdown);

    QPushButton* entryButton(Entry entry) const;
    ProgressBar* progressBar() const { return m_progress; }

signals:
    void entryChosen(MenuBubble::Entry entry);

private:
    ProgressBar* m_progress;
    std::array<QPushButton*, kEntryCount> m_entries{};
    std::array<TabularLabel*, kEntryCount> m_badges{};
    std::array<ReaderCountdown*, kEntryCount> m_badgeReaders{};
};
