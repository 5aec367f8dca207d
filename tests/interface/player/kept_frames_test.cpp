#include "mascot/sprite_canvas.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage frameWith(QRect square, QColor colour) {
    QImage frame(64, 64, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter(&frame).fillRect(square, colour);
    return frame;
}

// What the X server holds for the window: the pixels a user sees through it.
QImage onScreen(const QWidget& window) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Counts the paint events a widget gets.
class PaintCount final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class KeptFramesTest : public ::testing::Test {
protected:
    // The window has an alpha channel unless `opaque`, as where no compositor runs.
    void open(bool opaque = false) {
        ASSERT_EQ(QGuiApplication::platformName(), u"xcb");
        m_window.setAttribute(Qt::WA_TranslucentBackground, !opaque);
        m_window.setGeometry(100, 100, 64, 64);
        m_canvas->setKeptByWindowSystem(true);
        m_canvas->setFrames(m_frames, QRect(4, 4, 56, 56));
        m_canvas->setGeometry(0, 0, 64, 64);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        QTest::qWait(100);
        m_canvas->installEventFilter(&m_count);
        m_opaque = opaque;
    }

    // The frame as the window holds it: without its alpha in an opaque window.
    QImage seen(const QImage& frame) const {
        return m_opaque ? frame.convertToFormat(QImage::Format_RGB32)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                        : frame;
    }

    // Steps through frames as an animation does, forwards and back, with jumps.
    void stepThrough(const std::vector<int>& steps) {
        for (const int to : steps) {
            SCOPED_TRACE(testing::Message() << "frame " << to);
            m_canvas->showFrame(to);
            QCoreApplication::processEvents();
            EXPECT_EQ(onScreen(m_window), seen(m_frames[to]));
        }
    }

    const QList<QImage> m_frames{frameWith({10, 10, 20, 20}, Qt::red),
                                 frameWith({13, 12, 20, 20}, Qt::red),
                                 frameWith({4, 4, 56, 56}, Qt::blue),
                                 frameWith({10, 40, 8, 8}, Qt::green)};
    QWidget m_window;
    bool m_opaque = false;
    SpriteCanvas* m_canvas = new SpriteCanvas(&m_window);
    PaintCount m_count;
};

// The window system shows each frame from its own copy: the window holds exactly the frame, and
// nothing was painted for it.
TEST_F(KeptFramesTest, EveryStepShowsTheWholeFrameWithoutPainting) {
    open();
    stepThrough({1, 2, 3, 0, 3, 2, 1, 0, 2, 0});
    EXPECT_EQ(m_count.paints, 0);

    // Other frames replace the kept ones.
    const QList<QImage> others{frameWith({0, 0, 64, 64}, Qt::yellow),
                               frameWith({20, 20, 30, 30}, Qt::magenta)};
    m_canvas->setFrames(others, QRect(0, 0, 64, 64));
    QCoreApplication::processEvents();
    for (const int to : {1, 0, 1}) {
        m_canvas->showFrame(to);
        QCoreApplication::processEvents();
        EXPECT_EQ(onScreen(m_window), others[to]) << "frame " << to;
    }
}

// A window laid over the canvas and taken away again: the uncovered part is drawn anew, with the
// frame on show then, not with the first frame, the last the toolkit painted there. (A window
// with an alpha channel is kept whole by the X server itself; an opaque one is asked again.)
TEST_F(KeptFramesTest, WhatAnotherWindowUncoversShowsTheFrameOnShow) {
    open(true);
    stepThrough({1, 2});
    QWidget cover(nullptr, Qt::ToolTip);
    cover.setAutoFillBackground(true);
    cover.setGeometry(120, 90, 80, 40);
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    m_canvas->showFrame(3);
    m_canvas->showFrame(2);
    cover.hide();
    QTest::qWait(200);
    EXPECT_EQ(onScreen(m_window), seen(m_frames[2]));
    stepThrough({1});
}

// A widget over the canvas in its window keeps what it painted: the frames are painted around it.
TEST_F(KeptFramesTest, AWidgetOverTheCanvasStaysOverIt) {
    open();
    QWidget over(&m_window);
    over.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::cyan);
    over.setPalette(palette);
    over.setGeometry(0, 0, 32, 64);
    over.show();
    QTest::qWait(100);
    for (const int to : {1, 2, 3, 0}) {
        m_canvas->showFrame(to);
        QCoreApplication::processEvents();
        QImage expected = m_frames[to];
        QPainter(&expected).fillRect(0, 0, 32, 64, Qt::cyan);
        EXPECT_EQ(onScreen(m_window), expected) << "frame " << to;
    }
}

}  // namespace
