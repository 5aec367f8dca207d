#pragma once

#include "bubble_frame.h"

class QLabel;
class QPushButton;
class QScrollArea;

// The frame every panel is drawn in: a header with the panel's title and the back button "←",
// then the panel's own content, which scrolls vertically when the frame's height cap leaves it
// too little room.
class PanelFrame final : public BubbleFrame {
    Q_OBJECT
public:
    explicit PanelFrame(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // 320 pixels wide instead of 220.
    void setWide(bool wide);
    // Takes `content` and deletes the one it held before, once the event being handled is done.
    void setContent(QWidget* content);
    QWidget* content() const;

    // The tallest the panel's box may be in a window this high, with the mascot drawn
    // `spriteSize` high (0 while unknown, which counts as 128) and `under` pixels below it.
    static int heightCap(int windowHeight, qreal spriteSize, int under);
    void setHeightCap(int windowHeight, qreal spriteSize, int under);

    QPushButton* backButton() const { return m_back; }

signals:
    void backPressed();

private:
    class Body;

    // Tells content that shapes itself how high it may be.
    void tellRoom();

    QLabel* m_title;
    QPushButton* m_back;
    Body* m_body;
    QLayout* m_header;
    int m_boxCap = 0;
};
