/*
 * Builds the day's panel as a column: progress bar, stage line, a grid of terms and values, and
 * the drink button. The constructor fills `m_values` in the order of `kTerms`, and the setters
 * later replace only the text of those labels, so the layout is built once. Data comes in through
 * `setProgress` and `setToday`; a press on the button goes out as `drinkWaterPressed` and changes
 * no number here.
 */
#include "today_panel.h"

#include "shell/kit/accessible_roles.h"
#include "shell/kit/action_button.h"
#include "shell/kit/look.h"
#include "shell/kit/progress_bar.h"
#include "shell/kit/tabular_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The day's glasses are read against this many.
constexpr int kWaterGoal = 8;

// In the order of `TodayPanel::Row`, whose value is the index both here and in `m_values`; a term
// moved without its enumerator would stand beside another row's number.
constexpr std::array<const char16_t*, TodayPanel::kRowCount> kTerms{
    u"💧 Agua",
    u"⏱️ Foco",
    u"✨ XP hoy",
};

std::size_t indexOf(TodayPanel::Row row) {
    return static_cast<std::size_t>(row);
}

}  // namespace

TodayPanel::TodayPanel(QWidget* parent)
    : QWidget(parent),
      m_progress(new ProgressBar(this)),
      m_stageLine(look::plainLabel(QString(), QStringLiteral("muted"), this)),
      m_drink(new ActionButton(QStringLiteral("💧 Bebí un vaso"), this)) {
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_stageLine->setWordWrap(true);

    auto* list = new QGridLayout;
    list->setContentsMargins(0, look::kListAbove, 0, 0);
    list->setHorizontalSpacing(look::kListColumnGap);
    list->setVerticalSpacing(look::kListRowGap);
    list->setColumnStretch(1, 1);
    for (std::size_t i = 0; i < kTerms.size(); ++i) {
        const int row = static_cast<int>(i);
        const QString term = QString::fromUtf16(kTerms[i]);
        QLabel* termLabel = look::plainLabel(term, QStringLiteral("term"), this);
        termLabel->setAccessibleName(accessibleText(term));
        list->addWidget(termLabel, row, 0);
        // Read by its text alone: "0 / 8 vasos" once, after its term.
        auto* value = new TabularLabel(this);
        list->addWidget(value, row, 1);
        m_values[i] = value;
    }

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, look::kActionsAbove, 0, 0);
    actions->addWidget(m_drink);
    actions->addStretch();
    connect(m_drink, &QPushButton::clicked, this, &TodayPanel::drinkWaterPressed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_progress);
    column->addWidget(m_stageLine);
    column->addLayout(list);
    column->addLayout(actions);
    column->addStretch();

    // Shows zeros or the struct's defaults until real figures come. It has to follow the loop
    // above, because `setValue` dereferences the labels stored there.
    setToday(TodayStats{});
}

// An empty `nextXp` means no further stage, so the line names the final form instead of a
// distance. With `nextXp` 100 and `xp` 70 it reads "Faltan 30 XP para evolucionar".
void TodayPanel::setProgress(const QString& stageName, qint64 xp, const StageInfo& stage) {
    m_progress->setProgress(stageName, xp, stage);
    m_stageLine->setText(
        stage.nextXp ? QStringLiteral("Faltan %1 XP para evolucionar").arg(*stage.nextXp - xp)
                     : QStringLiteral("¡%1 es la forma final!").arg(stageName));
}

void TodayPanel::setToday(const TodayStats& today) {
    setValue(Row::Water, QStringLiteral("%1 / %2 vasos").arg(today.water).arg(kWaterGoal));
    setValue(Row::Focus, QStringLiteral("%1 min").arg(today.focusMinutes));
    setValue(Row::Xp, QStringLiteral("+%1").arg(today.xp));
}

QString TodayPanel::stageLine() const {
    return m_stageLine->text();
}

QString TodayPanel::value(Row row) const {
    return m_values[indexOf(row)]->text();
}

void TodayPanel::setValue(Row row, const QString& text) {
    TabularLabel* value = m_values[indexOf(row)];
    value->setText(text);
}
