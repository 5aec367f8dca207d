#pragma once

#include <QListView>
#include <QStandardItemModel>

struct Agenda;

// An event's or update's time as the agenda shows it: "09:05".
QString agendaTime(qint64 ms);

// The agenda's lines: today's events and the open tasks by due day, drawn by a delegate, so that
// what it costs follows the lines on screen, not the lines read. Each line is an item a screen
// reader reads; titles are shown as plain text.
class AgendaList final : public QListView {
    Q_OBJECT
public:
    enum class Kind { Heading, SecondHeading, GroupTitle, OverdueTitle, Row, PastRow, Muted };
    static constexpr int kKindRole = Qt::UserRole + 1;
    static constexpr int kTimeRole = Qt::UserRole + 2;
    static constexpr int kTitleRole = Qt::UserRole + 3;

    explicit AgendaList(QWidget* parent = nullptr);

    // Shows `agenda` (none while nothing was read yet) as it stands at `nowMs`.
    void showAgenda(const Agenda* agenda, qint64 nowMs);
    // The height all its lines take at `width`.
    int contentHeight(int width) const;
    // Every text, in order: a row's time before its title.
    QStringList texts() const;

    QSize sizeHint() const override;
    // At most this high; it scrolls beyond.
    void setCap(int cap);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void add(Kind kind, const QString& text, const QString& time = {});

    QStandardItemModel m_lines;
    int m_cap = QWIDGETSIZE_MAX;
    // contentHeight for the width it was last reckoned at.
    mutable int m_heightWidth = -1;
    mutable int m_height = 0;
};
