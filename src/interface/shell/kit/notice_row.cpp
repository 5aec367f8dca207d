/*
 * Builds a row of muted text and a link button, whose click is passed on as actionPressed().
 */
#include "notice_row.h"

#include "look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

NoticeRow::NoticeRow(const QString& text, const QString& action, QWidget* parent)
    : QWidget(parent),
      m_text(look::plainLabel(text, QStringLiteral("muted"), this)),
      m_action(new QPushButton(action, this)) {
    // The row itself needs the name, because announceToReaders() speaks the accessible name of the
    // widget it is given.
    setAccessibleName(text);
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_action->setProperty("look", QStringLiteral("link"));
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(m_action, &QPushButton::clicked, this, &NoticeRow::actionPressed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_text);
    row->addWidget(m_action);
    // Takes up the spare width, so the button stays beside the text.
    row->addStretch();
}
