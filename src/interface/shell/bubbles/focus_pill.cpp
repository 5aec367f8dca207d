/*
 * Makes a bubble frame that is one button: the button fills the frame, its click is passed on as
 * the pill's own signal, and each countdown rewrites the label and both accessible names together.
 */
#include "focus_pill.h"

#include "shell/kit/look.h"

#include <QPushButton>
#include <QVBoxLayout>

FocusPill::FocusPill(QWidget* parent) : BubbleFrame(parent), m_button(new QPushButton(this)) {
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
    // Until a real countdown arrives, the label is just the emoji and its space.
    setCountdown(QString());
}

void FocusPill::setCountdown(const QString& countdown) {
    const QString text = QStringLiteral("⏱️ ") + countdown;
    m_button->setText(text);
    m_button->setAccessibleName(text);
    setAccessibleName(text);
}
