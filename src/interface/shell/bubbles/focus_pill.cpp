#include "focus_pill.h"

#include "shell/kit/accessible_roles.h"
#include "shell/kit/reader_countdown.h"
#include "shell/kit/look.h"

#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

const QString kPrefix = QStringLiteral("⏱️ ");

}  // namespace

// A button that paints the countdown it is given while its own text, which Qt announces to
// screen readers at every change, stays the prefix.
class FocusPill::CountdownButton final : public QPushButton {
public:
    explicit CountdownButton(QWidget* parent) : QPushButton(kPrefix, parent) {}

    QString shown() const { return m_shown; }
    void setShown(const QString& text) {
        m_shown = text;
        updateGeometry();
        update();
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        QSize size = QPushButton::sizeHint();
        size.rwidth() += metrics.horizontalAdvance(m_shown) - metrics.horizontalAdvance(text());
        return size;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text = m_shown;
        painter.drawControl(QStyle::CE_PushButton, option);
    }

private:
    QString m_shown;
};

FocusPill::FocusPill(QWidget* parent)
    : BubbleFrame(parent),
      m_button(new CountdownButton(this)),
      m_reader(new ReaderCountdown(*m_button)) {
    // The button fills the box and carries the pill's own spacing.
    setPadding(QMargins());
    m_button->setProperty("look", QStringLiteral("pill"));
    m_button->setFont(look::font(look::kFontPx, look::kSemibold));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->setAutoDefault(true);
    m_button->setContextMenuPolicy(Qt::PreventContextMenu);
    body()->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &FocusPill::pressed);
    connect(m_reader, &ReaderCountdown::told, this, &FocusPill::nameWith);
    m_button->setShown(kPrefix);
    nameWith(QString());
}

void FocusPill::nameWith(const QString& countdown) {
    // Read without the stopwatch: a reader would say its name before every time.
    const QString name = accessibleText(kPrefix + countdown);
    m_button->setAccessibleName(name);
    setAccessibleName(name);
}

void FocusPill::setCountdown(const QString& countdown) {
    m_button->setShown(kPrefix + countdown);
    m_reader->setCountdown(countdown);
}

QPushButton* FocusPill::button() const {
    return m_button;
}

QString FocusPill::text() const {
    return m_button->shown();
}
