#pragma once

#include <QPointer>
#include <QWidget>

// A thin handle under a widget that the user drags up or down to make that widget taller or
// shorter, never shorter than the height it had when the handle was made.
class HeightGrip final : public QWidget {
    Q_OBJECT
public:
    explicit HeightGrip(QWidget& target, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_target;
    int m_minimum;
    int m_pressY = 0;
    int m_pressHeight = 0;
};
