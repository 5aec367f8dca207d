#pragma once

#include <QLabel>

class QFont;
class QPainter;

// Plain text wrapped between words, where only a word longer than the whole line is broken, at
// the last character that fits: nothing is cut off and no word is split without need.
namespace wrapped_paragraph {

int height(const QFont& font, const QString& text, int width);
// The text of each line, as wrapped `width` wide.
QStringList lines(const QFont& font, const QString& text, int width);
// Draws `text` in the painter's pen from the top left of `rect`, `rect.width()` wide.
void paint(QPainter& painter, const QRect& rect, const QString& text);

}  // namespace wrapped_paragraph

// A plain-text label that wraps as above; a QLabel wraps between words only and lets a longer
// word run out of sight.
class ParagraphLabel final : public QLabel {
public:
    using QLabel::QLabel;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
