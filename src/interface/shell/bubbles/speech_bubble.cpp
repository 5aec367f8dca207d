/*
 * Lays out one paragraph above rows of action buttons inside a bubble frame and animates its
 * appearance. Changing the text or the actions ends in fitWidth, which derives the paragraph's
 * width from both. The pop-in is a chain of timer steps that change the scale of a graphics
 * effect, so the widget's layout and geometry stay at full size while it runs. A pressed button
 * leaves as actionPressed with its label, and the owner decides what it means.
 */
#include "speech_bubble.h"

#include "clock.h"
#include "shell/kit/accessible_roles.h"
#include "shell/kit/action_button.h"
#include "shell/kit/look.h"
#include "shell/kit/reader_notice.h"
#include "shell/kit/retire_widget.h"
#include "shell/kit/wrapped_paragraph.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPopInSteps = 3;
constexpr quint64 kPopInStepMs = 50;
constexpr qreal kPopInFrom = 0.6;

// Room for text and buttons inside the box's border and padding.
int contentWidth() {
    return look::kSpeechMaxWidth - 2 * look::kBorderWidth - look::kBubblePadding.left() -
           look::kBubblePadding.right();
}

}  // namespace

// Draws the bubble and its children scaled about their centre.
class SpeechBubble::PopInEffect final : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    qreal scale() const { return m_scale; }
    void setScale(qreal scale) {
        m_scale = scale;
        // At full size the bubble paints straight to the window, not through a pixmap.
        setEnabled(scale < 1.0);
        update();
    }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
        // The pixmap holds device pixels: at a ratio of 1.5, one 300 pixels wide covers 200
        // logical units. Its logical size keeps the centre right on scaled screens.
        const QPointF centre = QRectF(offset, pixmap.deviceIndependentSize()).center();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The last translation applies first, so the centre maps onto itself: with the centre at x
        // 100 and scale 0.6, the left edge at 0 is drawn at 40.
        painter->translate(centre);
        painter->scale(m_scale, m_scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_scale = 1.0;
};

SpeechBubble::SpeechBubble(Clock& clock, QWidget* parent)
    : BubbleFrame(parent),
      m_text(new ParagraphLabel(this)),
      m_actionRows(new QWidget(this)),
      m_effect(new PopInEffect(this)),
      m_popInTimer(clock.createTimer()) {
    // Off until popIn asks for a scale below 1.0, so a bubble shown without a pop-in is painted
    // directly.
    m_effect->setEnabled(false);
    setMaxBoxWidth(look::kSpeechMaxWidth);
    // Markup in a message, such as <b>, shows as typed; QLabel would otherwise detect and render
    // rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setWordWrap(true);
    m_text->setFont(look::font(look::kFontPx, look::kSemibold));
    m_text->setContextMenuPolicy(Qt::PreventContextMenu);
    body()->addWidget(m_text);

    auto* rows = new QVBoxLayout(m_actionRows);
    rows->setContentsMargins(0, look::kActionsAbove, 0, 0);
    rows->setSpacing(look::kActionGap);
    m_actionRows->hide();
    body()->addWidget(m_actionRows);
    setGraphicsEffect(m_effect);
}

SpeechBubble::~SpeechBubble() = default;

void SpeechBubble::setText(const QString& text) {
    // Simplified once, up front, so that the label, the accessible names and the one-line width
    // measured in fitWidth all come from the same text.
    const QString paragraph = text.simplified();
    m_text->setText(paragraph);
    m_text->setAccessibleName(accessibleText(paragraph));
    setAccessibleName(accessibleText(paragraph));
    fitWidth();
}

QString SpeechBubble::text() const {
    return m_text->text();
}

void SpeechBubble::setActions(const QStringList& labels) {
    for (ActionButton* button : std::as_const(m_buttons))
        retireWidget(button);
    m_buttons.clear();
    QLayout* rows = m_actionRows->layout();
    // takeAt hands the row layout over, so it is deleted here. Deleting a layout leaves its
    // widgets alone, which is why the buttons are retired separately above.
    while (QLayoutItem* row = rows->takeAt(0))
        delete row;

    QHBoxLayout* row = nullptr;
    int rowWidth = 0;
    for (const QString& label : labels) {
        auto* button = new ActionButton(label, m_actionRows);
        // The label is captured by value because the button outlives the list. Two buttons with
        // equal labels send the same signal and cannot be told apart by it.
        connect(button, &QPushButton::clicked, this, [this, label] { emit actionPressed(label); });
        const int width = button->sizeHint().width();
        // With room for 200, a gap of 8 and buttons of 90 each, two take 188 and the third would
        // need 286, so it opens a new row. A button wider than the room still gets a row.
        if (row == nullptr || rowWidth + look::kActionGap + width > contentWidth()) {
            row = new QHBoxLayout;
            row->setSpacing(look::kActionGap);
            row->addStretch();
            static_cast<QVBoxLayout*>(rows)->addLayout(row);
            rowWidth = width;
        } else {
            rowWidth += look::kActionGap + width;
        }
        // Inserted before the trailing stretch, which keeps the buttons in order and packed to the
        // left.
        row->insertWidget(row->count() - 1, button);
        m_buttons.append(button);
    }
    m_actionRows->setVisible(!labels.isEmpty());
    fitWidth();
}

QStringList SpeechBubble::actions() const {
    QStringList labels;
    for (const ActionButton* button : m_buttons)
        labels.append(button->text());
    return labels;
}

void SpeechBubble::focusFirstAction() {
    if (!m_buttons.isEmpty())
        m_buttons.first()->setFocus(Qt::OtherFocusReason);
}

void SpeechBubble::announce(bool appeared) {
    announceToReaders(*this, appeared);
}

void SpeechBubble::fitWidth() {
    // As wide as the longer of the paragraph on one line and the widest row of buttons, up to
    // the bubble's limit, where the paragraph wraps.
    int wanted = m_text->fontMetrics().horizontalAdvance(m_text->text()) + 1;
    if (!m_buttons.isEmpty())
        wanted = std::max(wanted, m_actionRows->layout()->sizeHint().width());
    // A text of 80 over button rows of 180 gets 180; a text of 900 stops at the content width and
    // wraps.
    m_text->setFixedWidth(std::min(wanted, contentWidth()));
    updateGeometry();
}

void SpeechBubble::popIn() {
    m_popInStep = 0;
    m_effect->setScale(kPopInFrom);
    m_popInTimer->start(kPopInStepMs, [this] { popInStep(); });
}

void SpeechBubble::popInStep() {
    ++m_popInStep;
    if (m_popInStep >= kPopInSteps) {
        m_effect->setScale(1.0);
        return;
    }
    // The scale runs 0.6, about 0.73, about 0.87; the third step takes the branch above and sets
    // exactly 1.0, which also switches the effect off.
    m_effect->setScale(kPopInFrom + (1.0 - kPopInFrom) * m_popInStep / kPopInSteps);
    m_popInTimer->start(kPopInStepMs, [this] { popInStep(); });
}

qreal SpeechBubble::scale() const {
    return m_effect->scale();
}
