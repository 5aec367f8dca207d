/*
 * Steps SpritePlayer with a clock moved by hand and reads the frame on show back from its
 * SpriteCanvas; further tests use the canvas alone to check blending and repainting. setSheet()
 * and play() put up a first frame at once, and after that frames change only as m_clock.advance()
 * reaches their time, so the limits can be tested to the millisecond. The fixture's cell colours
 * let shownColumn() turn one pixel into a column number. pendingTimers() tells whether the player
 * still has anything armed.
 */
#include "mascot/sprite_player.h"
#include "fixture_sheet.h"
#include "manual_clock.h"
#include "mascot/sprite_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SpritePlayerTest : public ::testing::Test {
protected:
    // The column of `row` on show, told by the colour at the canvas's centre; -1 for none.
    int shownColumn(int row) const {
        const QImage& image = m_canvas.image();
        const QColor shown = image.pixelColor(image.width() / 2, image.height() / 2);
        // Red carries the column and green the row, so a frame from any other row matches nothing
        // here and cannot pass for the right column.
        for (int column = 0; column < kSheetColumns; ++column) {
            if (shown == fixtureCellColour(column, row))
                return column;
        }
        return -1;
    }

    ManualClock m_clock;
    SpriteCanvas m_canvas;
    // Built from the canvas and the clock, so it must be declared after both.
    SpritePlayer m_player{m_canvas, m_clock};
};

TEST_F(SpritePlayerTest, ReversedEvolveShowsTheColumnsBackwardsAndEndsOnceOneFrameAfterTheLast) {
    m_player.setSheet(fixtureSheet(8), 1);
    int ends = 0;
    // The animation has 8 frames at 10 fps, 100 ms each. Played backwards, it shows column 7
    // before the clock has moved.
    m_player.play({QStringLiteral("evolve"), true, [&ends] { ++ends; }});

    QList<int> columns{shownColumn(3)};
    for (int i = 0; i < 7; ++i) {
        m_clock.advance(100);
        columns.append(shownColumn(3));
    }
    EXPECT_EQ(columns, (QList<int>{7, 6, 5, 4, 3, 2, 1, 0}));

    // Column 0 came up at 700 ms and is due a full frame time like the others, so the end may not
    // be reported at 799 ms.
    m_clock.advance(99);
    EXPECT_EQ(ends, 0);
    m_clock.advance(1);  // 800 ms after the start
    EXPECT_EQ(ends, 1);

    // The last frame stays and nothing is armed any more.
    EXPECT_EQ(m_clock.pendingTimers(), 0);
    m_clock.advance(5000);
    EXPECT_EQ(shownColumn(3), 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(SpritePlayerTest, AnEndedAnimationStaysEndedAcrossHideAndShow) {
    m_player.setSheet(fixtureSheet(8), 1);
    int ends = 0;
    m_player.play({QStringLiteral("evolve"), false, [&ends] { ++ends; }});

    // Hidden while the last frame shows: the end comes one frame time after showing again.
    m_clock.advance(750);
    m_player.onVisibility(false);
    m_clock.advance(1000);
    EXPECT_EQ(ends, 0);
    // The last frame came up at 700 ms and had been on show for 50 ms when it was hidden. Those 50
    // ms are not credited: a full 100 ms runs from here.
    m_player.onVisibility(true);
    m_clock.advance(99);
    EXPECT_EQ(ends, 0);
    m_clock.advance(1);
    EXPECT_EQ(ends, 1);

    // Showing the canvas again after the end must not arm a timer, or the callback would run a
    // second time.
    m_player.onVisibility(false);
    m_player.onVisibility(true);
    EXPECT_EQ(m_clock.pendingTimers(), 0);
    m_clock.advance(2000);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(shownColumn(3), 7);
}

TEST_F(SpritePlayerTest, HidingFreezesTheFrameAndShowingResumesAFullFrameTimeLater) {
    m_player.setSheet(fixtureSheet(8), 1);  // idle: 6 fps, a frame every 167 ms
    // 434 ms is 100 ms into column 2, which came up at 334 ms.
    m_clock.advance(2 * 167 + 100);
    ASSERT_EQ(shownColumn(0), 2);

    m_player.onVisibility(false);
    EXPECT_EQ(m_clock.pendingTimers(), 0);
    m_clock.advance(10'000);
    EXPECT_EQ(shownColumn(0), 2);

    m_player.onVisibility(true);
    // The 100 ms already spent on column 2 do not count; the whole 167 ms start over.
    m_clock.advance(166);
    EXPECT_EQ(shownColumn(0), 2);
    m_clock.advance(1);
    EXPECT_EQ(shownColumn(0), 3);
    // Looping wraps around to the first frame.
    m_clock.advance(5 * 167);
    // From column 3, five steps lead through 4, 5, 6 and 7 to 0.
    EXPECT_EQ(shownColumn(0), 0);
}

TEST_F(SpritePlayerTest, APlayerStartedHiddenDrawsButWaitsToBeShown) {
    // The third argument starts the player hidden. m_player shares this canvas and clock but has
    // no sheet, so the frames and timers seen here belong to the new player alone.
    SpritePlayer hidden(m_canvas, m_clock, false);
    hidden.setSheet(fixtureSheet(8), 1);
    EXPECT_EQ(shownColumn(0), 0);
    EXPECT_EQ(m_clock.pendingTimers(), 0);
    hidden.onVisibility(true);
    m_clock.advance(167);
    EXPECT_EQ(shownColumn(0), 1);
}

TEST_F(SpritePlayerTest, PlayingTheAnimationAlreadyPlayingStartsItOver) {
    m_player.setSheet(fixtureSheet(8), 1);
    m_player.play({QStringLiteral("talk"), false, {}});  // 8 fps
    m_clock.advance(2 * 125 + 60);
    ASSERT_EQ(shownColumn(2), 2);

    m_player.play({QStringLiteral("talk"), false, {}});
    EXPECT_EQ(shownColumn(2), 0);
    // The timer of the first run, due in 65 ms, must be gone. Left armed, it would bring column 1
    // before the 125 ms are up.
    EXPECT_EQ(m_clock.pendingTimers(), 1);
    m_clock.advance(124);
    EXPECT_EQ(shownColumn(2), 0);
    m_clock.advance(1);
    EXPECT_EQ(shownColumn(2), 1);
}

TEST_F(SpritePlayerTest, ANewSheetRestartsTheSameRequest) {
    m_player.setSheet(fixtureSheet(8), 1);
    int ends = 0;
    m_player.play({QStringLiteral("evolve"), true, [&ends] { ++ends; }});
    m_clock.advance(300);
    // Backwards from column 7, three steps of 100 ms reach column 4.
    ASSERT_EQ(shownColumn(3), 4);

    m_player.setSheet(fixtureSheet(16), 1);
    EXPECT_EQ(m_canvas.pixelSize(), QSize(16, 16));
    EXPECT_EQ(shownColumn(3), 7);
    // Direction and callback carry over to the new sheet, but the time does not: the end comes 800
    // ms after the change, not after the 500 ms that were left.
    m_clock.advance(799);
    EXPECT_EQ(ends, 0);
    m_clock.advance(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(SpritePlayerTest, TheCanvasIsTheCellTimesTheScaleRounded) {
    const struct {
        int cell;
        double scale;
        int side;
    } cases[] = {{256, 0.5, 128}, {256, 0.625, 160}, {384, 0.75, 288}, {8, 1.5, 12}, {5, 0.5, 3}};
    // 5 × 0.5 is 2.5 and gives 3, where truncation would give 2. The other products are whole,
    // such as 256 × 0.625 = 160.
    for (const auto& c : cases) {
        m_player.setSheet(fixtureSheet(c.cell), c.scale);
        EXPECT_EQ(m_canvas.pixelSize(), QSize(c.side, c.side)) << c.cell << " × " << c.scale;
        EXPECT_EQ(shownColumn(0), 0) << c.cell << " × " << c.scale;
    }
}

TEST_F(SpritePlayerTest, OnlySheetsOfLargeArtPixelsAreDrawnSmoothed) {
    // A cell of two pixels, black and white, blown up three times.
    QImage image(2 * kSheetColumns, 2 * kSheetRows, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, 1, 2, Qt::black);
    for (const int pixelSize : {1, 4}) {
        SheetManifest manifest;
        manifest.frameSize = 2;
        manifest.pixelSize = pixelSize;
        manifest.animations.insert(QStringLiteral("idle"), {0, 8, 6, true});
        m_player.setSheet(std::make_shared<const LoadedSheet>(LoadedSheet{manifest, image, 1}), 3);

        bool blended = false;
        // The first cell becomes 6 × 6 pixels. Unsmoothed, x from 0 to 2 is black and from 3 to 5
        // white; smoothing mixes greys in where they meet, so any third colour in this row proves
        // it.
        for (int x = 0; x < 6; ++x) {
            const QRgb pixel = m_canvas.image().pixel(x, 3);
            blended = blended || (pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255));
        }
        EXPECT_EQ(blended, pixelSize > 1) << "pixelSize " << pixelSize;
    }
}

// A sheet kept at one pixel per block of its art draws the frames of the sheet as drawn.
TEST_F(SpritePlayerTest, ASheetKeptSmallDrawsTheSameFrames) {
    QImage small(4 * kSheetColumns, 4 * kSheetRows, QImage::Format_ARGB32_Premultiplied);
    // Red grows with x and green with y, while blue alternates between 0 and 255, so a frame cut
    // out even one pixel off would not compare equal.
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            small.setPixel(x, y, qRgb(x * 7, y * 13, (x + y) % 2 * 255));
    const QImage full =
        small.scaled(small.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    SheetManifest manifest;
    // The manifest describes the full-size sheet for both images: cells of 8, which the small
    // image stores as 4 × 4 with a shrink of 2.
    manifest.frameSize = 8;
    manifest.pixelSize = 2;
    manifest.animations.insert(QStringLiteral("idle"), {1, 8, 6, true});
    QList<QImage> drawn;
    for (const auto& [image, shrink] : {std::pair{full, 1}, std::pair{small, 2}}) {
        m_player.setSheet(std::make_shared<const LoadedSheet>(LoadedSheet{manifest, image, shrink}),
                          1);
        // setSheet() starts the animation over, so 170 ms, just past the 167 of one frame, takes
        // each sheet from column 0 to column 1.
        m_clock.advance(170);  // the second column
        drawn.append(m_canvas.image());
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    // With cells of 8, column 1 of row 1 starts at (8, 8). At scale 1 the frame must match the
    // sheet pixel for pixel, although a pixelSize of 2 allows smoothing.
    EXPECT_EQ(drawn[0].convertToFormat(full.format()), full.copy(8, 8, 8, 8));
}

// Nothing behind the canvas is painted before it, so whatever was there must not show through.
TEST_F(SpritePlayerTest, TheCanvasReplacesEveryPixelUnderItWithItsFrameOrWithNothing) {
    // The case without a sheet comes first, because m_player keeps the sheet it is given.
    for (const bool withSheet : {false, true}) {
        if (withSheet)
            m_player.setSheet(fixtureSheet(8), 1);
        m_canvas.resize(8, 8);
        QImage target(8, 8, QImage::Format_ARGB32_Premultiplied);
        // Red stands for old content. Blending a transparent frame onto it would leave it visible,
        // so the canvas has to overwrite it, even when it has no frame at all.
        target.fill(Qt::red);
        m_canvas.render(&target);
        const QImage expected = withSheet ? m_canvas.image().convertToFormat(target.format()) : [] {
            QImage blank(8, 8, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::transparent);
            return blank;
        }();
        EXPECT_EQ(target.convertToFormat(expected.format()), expected) << "sheet " << withSheet;
    }
}

// On a panel, such as the avatar editor's preview, what the parent painted shows through the
// frame's transparent pixels.
TEST(SpriteCanvasTest, OverItsParentTheFrameIsBlendedOntoWhatIsBehind) {
    QImage frame(8, 8, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter(&frame).fillRect(4, 0, 4, 8, Qt::blue);
    for (const bool empty : {true, false}) {
        SpriteCanvas canvas(nullptr, SpriteCanvas::Backdrop::Parent);
        if (!empty)
            canvas.setFrames({frame}, frame.rect());
        canvas.resize(8, 8);
        QImage target(8, 8, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::red);
        canvas.render(&target);
        // x = 1 lies in the frame's transparent left half and x = 6 in its blue right half; with
        // no frames, both keep the red behind.
        EXPECT_EQ(target.pixelColor(1, 4), QColor(Qt::red)) << "empty " << empty;
        EXPECT_EQ(target.pixelColor(6, 4), empty ? QColor(Qt::red) : QColor(Qt::blue));
    }
}

// Remembers the regions a widget is asked to paint.
class PaintedRegions final : public QObject {
public:
    // Regions add up over several paint events, so the test empties this before each step.
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // False passes the event on, so the canvas still paints as usual.
        return false;
    }
};

// A tick repaints only where the next frame differs, and all of it, whichever way the animation
// runs; a jump repaints the art's whole rectangle.
TEST(SpriteCanvasTest, ATickRepaintsWhereTheFrameChanges) {
    const QRect artRect(4, 4, 56, 56);
    const auto frameWith = [](QRect square, QColor colour) {
        QImage frame(64, 64, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter(&frame).fillRect(square, colour);
        return frame;
    };
    const QList<QImage> frames{frameWith({10, 10, 20, 20}, Qt::red),
                               frameWith({13, 12, 20, 20}, Qt::red),
                               frameWith({13, 12, 20, 20}, Qt::red),
                               frameWith({4, 4, 56, 56}, Qt::blue),
                               frameWith({10, 40, 8, 8}, Qt::green)};
    SpriteCanvas canvas;
    canvas.setFrames(frames, artRect);
    canvas.resize(64, 64);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    PaintedRegions regions;
    // Installed only once the window is exposed, so that the first full paint is not counted.
    canvas.installEventFilter(&regions);

    // The red square's move touches 23 × 22 pixels; the jumps repaint the art's 56 × 56.
    const int art = 56 * 56;
    struct Step {
        int to;
        int most;  // pixels painted at most
        bool jump;
    };
    // The limits leave some room for joining changes into one rectangle: frames 4 and 0 differ
    // within 20 × 38 = 760 pixels, under 800. Steps between 4 and 0 count as neighbours, as a
    // looping animation wraps there in either direction. Frames 1 and 2 are identical, so nothing
    // may be painted between them. From 0 to 2 is a jump and repaints the whole art, though little
    // differs.
    const Step steps[] = {{1, 600, false}, {2, 0, false},   {3, art, false}, {4, art, false},
                          {0, 800, false}, {4, 800, false}, {3, art, false}, {2, art, false},
                          {1, 0, false},   {0, 600, false}, {2, art, true},  {4, art, true}};
    int from = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << from << " → " << step.to);
        regions.painted = QRegion();
        // No events are processed before the regions are read, so the painting has to happen
        // within this call.
        canvas.showFrame(step.to);
        // Replays the step on a copy of the old frame, taking from the new one only the rectangles
        // that were painted. A changed pixel outside them keeps its old colour and fails the
        // comparison, while the pixel count catches painting too much.
        QImage seen = frames[from];
        QPainter painter(&seen);
        // Source mode also copies transparent pixels. Default blending would leave the old square
        // visible where the new frame is empty.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        int pixels = 0;
        for (const QRect& rect : regions.painted) {
            painter.drawImage(rect, frames[step.to], rect);
            pixels += rect.width() * rect.height();
        }
        painter.end();
        EXPECT_EQ(seen, frames[step.to]);
        EXPECT_LE(pixels, step.most);
        if (step.jump) {
            EXPECT_EQ(regions.painted, QRegion(artRect));
        }
        from = step.to;
    }
}

TEST_F(SpritePlayerTest, NothingRunsWithoutASheetOrAfterDestroy) {
    m_player.play({QStringLiteral("idle"), false, {}});
    EXPECT_EQ(m_clock.pendingTimers(), 0);
    EXPECT_TRUE(m_canvas.image().isNull());

    m_player.setSheet(fixtureSheet(8), 1);
    // The one timer belongs to the idle animation.
    EXPECT_EQ(m_clock.pendingTimers(), 1);
    m_player.destroy();
    EXPECT_EQ(m_clock.pendingTimers(), 0);
    m_player.onVisibility(false);
    // Showing the canvas normally arms the timer again; after destroy() it must not.
    m_player.onVisibility(true);
    EXPECT_EQ(m_clock.pendingTimers(), 0);
}

}  // namespace
