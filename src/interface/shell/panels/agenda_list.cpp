/*
 * Turns an agenda into a flat model of lines and draws them with a delegate. showAgenda rebuilds
 * the model through add, which stores each line's kind, time and title under roles, and the
 * measuring and painting helpers work from those roles alone. lineHeight serves both the delegate
 * and contentHeight, so the height asked of the layout agrees with the lines as drawn. That total
 * is kept for one width and has to be dropped whenever the lines change.
 */
#include "agenda_list.h"

#include "companion/agenda_record.h"
#include "companion/day_key.h"
#include "companion/group_tasks.h"
#include "shell/kit/accessible_roles.h"
#include "shell/kit/look.h"
#include "shell/kit/wrapped_paragraph.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHeadingPx = 12;
constexpr int kHeadingBelow = 4;
constexpr int kSecondHeadingAbove = 10;
constexpr int kRowGap = 8;
constexpr int kRowAround = 2;
constexpr int kTimeColumn = 42;
constexpr int kGroupAbove = 6;
constexpr int kGroupBelow = 2;
constexpr int kMutedAbove = 8;

using Kind = AgendaList::Kind;

// An index without the role would read as 0, which is Kind::Heading, so add sets the role on every
// line.
Kind kindOf(const QModelIndex& index) {
    return static_cast<Kind>(index.data(AgendaList::kKindRole).toInt());
}

QFont fontOf(Kind kind) {
    switch (kind) {
        case Kind::Heading:
        case Kind::SecondHeading:
            return look::font(kHeadingPx, look::kSemibold);
        case Kind::GroupTitle:
        case Kind::OverdueTitle:
            return look::font(look::kSmallPx, look::kSemibold);
        case Kind::PastRow: {
            QFont font = look::font();
            font.setStrikeOut(true);
            return font;
        }
        // The switch has no default label, so a compiler that checks enum switches can point out a
        // Kind added later.
        case Kind::Row:
        case Kind::Muted:
            break;
    }
    return look::font();
}

QColor colourOf(Kind kind) {
    switch (kind) {
        case Kind::OverdueTitle:
            return look::kDanger;
        case Kind::GroupTitle:
        case Kind::PastRow:
        case Kind::Muted:
            return look::kMuted;
        case Kind::Heading:
        case Kind::SecondHeading:
        case Kind::Row:
            break;
    }
    return look::kText;
}

// Space above and below a line's text.
QMargins marginsOf(Kind kind) {
    switch (kind) {
        case Kind::Heading:
            return {0, 0, 0, kHeadingBelow};
        case Kind::SecondHeading:
            return {0, kSecondHeadingAbove, 0, kHeadingBelow};
        case Kind::GroupTitle:
        case Kind::OverdueTitle:
            return {0, kGroupAbove, 0, kGroupBelow};
        case Kind::Muted:
            return {0, kMutedAbove, 0, 0};
        case Kind::Row:
        case Kind::PastRow:
            break;
    }
    return {0, kRowAround, 0, kRowAround};
}

// The time column: 42 pixels, or as wide as a longer text ("Todo el día").
int timeWidth(const QString& time) {
    // Measured in look::font(), the font the delegate draws the time in; the two have to stay the
    // same or a long time would run into its title. A time up to 42 pixels wide puts the title 50
    // pixels in, one 70 wide puts it 78 in.
    return std::max(kTimeColumn, QFontMetrics(look::font()).horizontalAdvance(time));
}

// Where a line's title goes in `rect`: after the time column when it has a time.
QRect titleRect(const QModelIndex& index, const QRect& rect) {
    QRect text = rect.marginsRemoved(marginsOf(kindOf(index)));
    const QString time = index.data(AgendaList::kTimeRole).toString();
    // setLeft moves the left edge and keeps the right one, so the title wraps in what the time
    // column and the gap leave.
    if (!time.isEmpty())
        text.setLeft(text.left() + timeWidth(time) + kRowGap);
    return text;
}

// "y 1 tarea más", "y 1 940 tareas más": thousands set apart by a space that never breaks.
QString moreText(qsizetype count, const QString& one, const QString& many) {
    // Works from the right end, so an insertion never shifts a place still to come: 1234567 is cut
    // at 4, then at 1, giving "1 234 567". With three digits or fewer the first place is 0 or less
    // and nothing is inserted.
    QString digits = QString::number(count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return u"y %1 %2 más"_s.arg(digits, count == 1 ? one : many);
}

int lineHeight(const QModelIndex& index, int width) {
    const Kind kind = kindOf(index);
    // A height of 0 will do here, as only the width of the title's rectangle is used; the margins
    // are added again below.
    const QRect title = titleRect(index, QRect(0, 0, width, 0));
    const QMargins margins = marginsOf(kind);
    return wrapped_paragraph::height(fontOf(kind), index.data(AgendaList::kTitleRole).toString(),
                                     title.width()) +
           margins.top() + margins.bottom();
}

class LineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {option.rect.width(), lineHeight(index, option.rect.width())};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const Kind kind = kindOf(index);
        // The view uses one painter for line after line, so the font and pen set here must not
        // reach the next one.
        painter->save();
        const QString time = index.data(AgendaList::kTimeRole).toString();
        if (!time.isEmpty()) {
            painter->setFont(look::font());
            painter->setPen(look::kHighlight);
            // The same margins as in titleRect, so the time stands level with the first line of
            // its title.
            const QRect cell = option.rect.marginsRemoved(marginsOf(kind));
            painter->drawText(QRect(cell.topLeft(), QSize(timeWidth(time), cell.height())),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, time);
        }
        painter->setFont(fontOf(kind));
        painter->setPen(colourOf(kind));
        wrapped_paragraph::paint(*painter, titleRect(index, option.rect),
                                 index.data(AgendaList::kTitleRole).toString());
        painter->restore();
    }
};

}  // namespace

// Shown in the computer's local time zone.
QString agendaTime(qint64 ms) {
    return QLocale(QLocale::Spanish)
        .toString(QDateTime::fromMSecsSinceEpoch(ms).time(), u"HH:mm"_s);
}

AgendaList::AgendaList(QWidget* parent) : QListView(parent) {
    setModel(&m_lines);
    setItemDelegate(new LineDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A wrapped title can make a line tall, and scrolling by whole items would jump past it in one
    // step.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Line heights follow the width, so the view has to lay its items out again when it is
    // resized.
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setContextMenuPolicy(Qt::PreventContextMenu);
    verticalScrollBar()->setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(u"QListView { background: transparent; }"_s);
    // The layout holds the height to sizeHint, which is why a change of lines, cap or width ends
    // in updateGeometry.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A screen reader still reads every line; Tab goes to the controls only.
    setFocusPolicy(Qt::NoFocus);
}

void AgendaList::add(Kind kind, const QString& text, const QString& time) {
    auto* line = new QStandardItem;
    line->setData(static_cast<int>(kind), kKindRole);
    line->setData(time, kTimeRole);
    line->setData(text, kTitleRole);
    // What a screen reader reads: the title, then its time.
    line->setData(text, Qt::DisplayRole);
    line->setData(accessibleText(text), Qt::AccessibleTextRole);
    if (!time.isEmpty())
        line->setData(time, Qt::AccessibleDescriptionRole);
    line->setEditable(false);
    line->setSelectable(false);
    // The model takes ownership of the item and deletes it when the lines are cleared.
    m_lines.appendRow(line);
}

void AgendaList::showAgenda(const Agenda* agenda, qint64 nowMs) {
    m_lines.clear();
    // No real width equals -1, so the next contentHeight measures the new lines even if the width
    // stayed the same.
    m_heightWidth = -1;
    add(Kind::Heading, u"📅 Hoy"_s);
    // With nothing read yet only the two headings stand; a line saying there are no events would
    // claim something not yet known.
    if (agenda != nullptr) {
        for (const AgendaEvent& event : agenda->events) {
            // An event counts as past once its start is behind nowMs, whatever its length: one at
            // 09:00 is struck through at 09:01. An all-day event stays plain.
            const bool past = !event.allDay && event.start < nowMs;
            add(past ? Kind::PastRow : Kind::Row, event.title,
                event.allDay ? u"Todo el día"_s : agendaTime(event.start));
        }
        // With no event listed but moreEvents at 3, only "y 3 eventos más" is shown, not that the
        // day is empty.
        if (agenda->events.isEmpty() && agenda->moreEvents == 0)
            add(Kind::Muted, u"Sin eventos hoy."_s);
        if (agenda->moreEvents > 0)
            add(Kind::Muted, moreText(agenda->moreEvents, u"evento"_s, u"eventos"_s));
    }
    add(Kind::SecondHeading, u"✅ Tareas"_s);
    if (agenda != nullptr) {
        if (agenda->tasks.isEmpty() && agenda->moreTasks() == 0)
            add(Kind::Muted, u"Nada pendiente para hoy ni mañana."_s);
        for (const TaskGroup& group : groupTasks(agenda->tasks, dayKey(nowMs))) {
            // The heading's text decides the colour, so this word has to stay the one groupTasks
            // gives its overdue group.
            add(group.heading == u"Vencidas"_s ? Kind::OverdueTitle : Kind::GroupTitle,
                group.heading);
            for (const AgendaTask& task : group.tasks)
                add(Kind::Row, task.title);
        }
        if (agenda->moreTasks() > 0)
            add(Kind::Muted, moreText(agenda->moreTasks(), u"tarea"_s, u"tareas"_s));
    }
    updateGeometry();
}

// Measures every line, which sizeHint would otherwise repeat at each call. Just one width is
// remembered: asking for 300, 280 and 300 again measures three times.
int AgendaList::contentHeight(int width) const {
    if (width == m_heightWidth)
        return m_height;
    int height = 0;
    for (int row = 0; row < m_lines.rowCount(); ++row)
        height += lineHeight(m_lines.index(row, 0), width);
    m_heightWidth = width;
    m_height = height;
    return height;
}

QStringList AgendaList::texts() const {
    QStringList texts;
    for (int row = 0; row < m_lines.rowCount(); ++row) {
        const QModelIndex index = m_lines.index(row, 0);
        const QString time = index.data(kTimeRole).toString();
        if (!time.isEmpty())
            texts.append(time);
        texts.append(index.data(kTitleRole).toString());
    }
    return texts;
}

QSize AgendaList::sizeHint() const {
    // The viewport's width is the one the lines wrap in, without a visible scroll bar; until it
    // has a width, the panel's stands in.
    const int width = viewport()->width() > 0 ? viewport()->width() : look::kPanelWidth;
    // With a cap of 200, lines adding up to 120 ask for 120, and lines adding up to 320 ask for
    // 200 and scroll.
    return {look::kPanelWidth, std::min(contentHeight(width), m_cap)};
}

void AgendaList::setCap(int cap) {
    if (cap == m_cap)
        return;
    m_cap = cap;
    updateGeometry();
}

// A new width can wrap titles into more or fewer lines, so the layout is told to ask for the
// height again.
void AgendaList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    updateGeometry();
}
