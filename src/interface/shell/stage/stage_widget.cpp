#include "stage_widget.h"

#include "stage_column_layout.h"

StageWidget::StageWidget(QWidget* parent) : QWidget(parent), m_column(new StageColumnLayout(this)) {
    // Hiding the stage while the window jumps must not disturb whatever lays out the stage.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

void StageWidget::setMascot(QWidget* mascot) {
    m_column->setMascot(mascot);
}

void StageWidget::addItem(QWidget* item) {
    m_column->addWidget(item);
}

void StageWidget::setStageLayout(const StageLayout& layout) {
    m_layout = layout;
    m_column->setStageLayout(layout);
    setVisible(m_placed && !layout.hidden);
    m_column->activate();
    emit layoutApplied();
}

void StageWidget::setPlaced() {
    m_placed = true;
    setVisible(!m_layout.hidden);
}
