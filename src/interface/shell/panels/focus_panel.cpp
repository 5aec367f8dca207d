/*
 * Builds two views in one column, the choice of a block length and the running block, of which
 * setBlock shows one at a time. Pressing a button changes nothing here: it emits durationChosen or
 * cancelPressed, and the view follows once the holder of the block calls setBlock. setCountdown
 * sends each time two ways, to the painted label and to the reader countdown, whose told signal
 * alone renames the label for screen readers.
 */
#include "focus_panel.h"

#include "shell/kit/action_button.h"
#include "shell/kit/reader_countdown.h"
#include "shell/kit/look.h"
#include "shell/kit/tabular_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kChoiceColumns = 2;

QFont detailFont() {
    return look::font(look::kSmallPx);
}

}  // namespace

// A block length to choose: "‹n› min" over a smaller, fainter "+‹n› XP", on an action button's
// box.
class FocusPanel::DurationButton final : public ActionButton {
public:
    DurationButton(qint64 minutes, QWidget* parent)
        : ActionButton(QStringLiteral("%1 min").arg(minutes), parent),
          m_detail(QStringLiteral("+%1 XP").arg(minutes)) {
        // The detail is painted and not part of text(), so the name joins both lines: 25 minutes
        // read as "25 min +25 XP".
        setAccessibleName(text() + QLatin1Char(' ') + m_detail);
    }

    QSize sizeHint() const override {
        const QFontMetrics title(font());
        const QFontMetrics detail(detailFont());
        const int padding = 2 * look::kChoicePadding;
        // Wide enough for the wider line and high enough for both: texts 40 and 50 pixels wide ask
        // for 50 plus the padding of both sides and the shadow.
        return {std::max(title.horizontalAdvance(text()), detail.horizontalAdvance(m_detail)) +
                    padding + kShadow,
                title.height() + detail.height() + padding + kShadow};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Takes off the padding that sizeHint added, which leaves the two lines the height they
        // were measured at.
        const QRect box =
            paintBox(painter).marginsRemoved(QMargins(look::kChoicePadding, look::kChoicePadding,
                                                      look::kChoicePadding, look::kChoicePadding));
        const int titleHeight = QFontMetrics(font()).height();
        painter.setFont(font());
        painter.drawText(QRect(box.left(), box.top(), box.width(), titleHeight),
                         Qt::AlignCenter | Qt::TextSingleLine, text());
        painter.setFont(detailFont());
        // Opacity holds for all that is drawn after it, so it is set once the title is done and
        // fades the detail only.
        painter.setOpacity(look::kChoiceDetailOpacity);
        painter.drawText(
            QRect(box.left(), box.top() + titleHeight, box.width(), box.height() - titleHeight),
            Qt::AlignCenter | Qt::TextSingleLine, m_detail);
    }

private:
    QString m_detail;
};

// Members are initialised in the order the class declares them: m_running has to come before the
// widgets made inside it, and m_countdown before the reader countdown that is given it.
FocusPanel::FocusPanel(QWidget* parent)
    : QWidget(parent),
      m_choices(new QWidget(this)),
      m_running(new QWidget(this)),
      m_countdown(new TabularLabel(m_running)),
      m_countdownReader(new ReaderCountdown(*m_countdown)),
      m_blockLine(look::plainLabel(QString(), QStringLiteral("muted"), m_running)),
      m_cancel(new ActionButton(QStringLiteral("Cancelar (sin XP)"), m_running)) {
    setContextMenuPolicy(Qt::PreventContextMenu);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, look::kChoicesAbove, 0, 0);
    grid->setSpacing(look::kChoiceGap);
    for (int column = 0; column < kChoiceColumns; ++column)
        grid->setColumnStretch(column, 1);
    int index = 0;
    for (const qint64 minutes : kFocusMinutes) {
        auto* button = new DurationButton(minutes, m_choices);
        // Fills the grid row by row: with two columns the third length, index 2, lands in row 1,
        // column 0.
        grid->addWidget(button, index / kChoiceColumns, index % kChoiceColumns);
        ++index;
        // Captured by value, since the loop variable is gone by the time a button is pressed.
        connect(button, &QPushButton::clicked, this,
                [this, minutes] { emit durationChosen(minutes); });
    }
    auto* choices = new QVBoxLayout(m_choices);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(0);
    choices->addWidget(look::plainLabel(QStringLiteral("¿Cuánto tiempo te concentras?"),
                                        QStringLiteral("muted"), m_choices));
    choices->addLayout(grid);

    m_countdown->setFont(look::font(look::kCountdownPx, QFont::Bold));
    m_countdown->setAlignment(Qt::AlignHCenter);
    connect(m_countdownReader, &ReaderCountdown::told, m_countdown, &QWidget::setAccessibleName);
    m_blockLine->setWordWrap(true);
    m_cancel->setSecondary(true);
    connect(m_cancel, &QPushButton::clicked, this, &FocusPanel::cancelPressed);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, look::kActionsAbove, 0, 0);
    actions->addWidget(m_cancel);
    actions->addStretch();
    auto* running = new QVBoxLayout(m_running);
    // The muted line keeps its own, larger room above; the countdown's room below gives way to it.
    running->setContentsMargins(0, look::kCountdownMargin, 0, 0);
    running->setSpacing(0);
    running->addWidget(m_countdown);
    running->addWidget(m_blockLine);
    running->addLayout(actions);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_choices);
    column->addWidget(m_running);
    // Takes the spare height, so the view on show stays at the top.
    column->addStretch();

    // Hides the running view from the start; without it both would show until the first block was
    // set.
    setBlock(std::nullopt);
}

void FocusPanel::setBlock(const std::optional<FocusBlock>& block) {
    m_block = block;
    // One argument fills both places: a block of 25 gives "Bloque de 25 min · +25 XP al terminar".
    // With no block the old text stays in the hidden label, so blockLine means something only
    // while showsBlock is true.
    if (block)
        m_blockLine->setText(
            QStringLiteral("Bloque de %1 min · +%1 XP al terminar").arg(block->minutes));
    // A hidden view takes no room in the column, so the other moves into its place.
    m_choices->setVisible(!block);
    m_running->setVisible(block.has_value());
}

void FocusPanel::setCountdown(const QString& countdown) {
    // setText would also rename the label for screen readers at each call, every second, and
    // override the name told by the reader countdown.
    m_countdown->setTextOnScreen(countdown);
    m_countdownReader->setCountdown(countdown);
}

QString FocusPanel::countdown() const {
    return m_countdown->text();
}

QString FocusPanel::blockLine() const {
    return m_blockLine->text();
}
