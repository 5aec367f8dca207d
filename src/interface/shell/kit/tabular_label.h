#pragma once

#include <QColor>
#include <QWidget>

// One line of painted text whose digits all take the same width, so a number that changes keeps
// its place: right-aligned or centred in the room it is given.
class TabularLabel final : public QWidget {
    Q_OBJECT
public:
    explicit TabularLabel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // Paints `text` and leaves the accessible name to the caller.
    void setTextOnScreen(const QString& text);
    void setColor(const QColor& color);
    // Qt::AlignRight (the default) or Qt::AlignHCenter.
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignRight;
};
