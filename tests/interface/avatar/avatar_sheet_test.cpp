/*
 * Checks the sprite sheet drawn from a custom avatar's pictures: cell sizes, scaling, outline,
 * animation tables and colours. The helpers build an avatar from plain filled pictures, synthesise
 * the sheet for a stage and cut single frames out of it, so the tests can compare visible
 * rectangles and exact pixel colours. Rows hold the animations idle, focus, talk and evolve, in
 * that order, with up to eight frames in columns. The last two tests take the sheet further, into
 * the sprite player with a manual clock and through the loader, which builds it in the background.
 */
#include "avatar/avatar_sheet.h"
#include "avatar/avatar_sheet_synthesis.h"
#include "avatar/avatar_store.h"
#include "avatar/cut_out_steps.h"
#include "manual_clock.h"
#include "mascot/sheet_loader.h"
#include "mascot/sprite_canvas.h"
#include "mascot/sprite_player.h"
#include "settings/settings_store.h"
#include "test_pictures.h"
#include "wait_until.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The channels differ, so a swap of them or a rounding slip shows in the colour checks.
const QColor kBaseColour(200, 100, 50);

CustomAvatar avatarOf(const QMap<QString, StagePoses>& stages, bool outline = false) {
    return {QStringLiteral("Luna"), outline, stages, {}};
}

StagePoses baseOnly(const QImage& base) {
    return {pngDataUrl(base), {}, {}, {}};
}

// An error is reported but does not end the test, and the sheet may then be null; callers assert
// on it before use.
SheetPtr sheetOf(const CustomAvatar& avatar, const QString& stage) {
    const SheetResult result = synthesizeAvatarSheet(avatar, stage);
    EXPECT_EQ(result.error, QString());
    return result.sheet;
}

// One frame as the player draws it from the sheet.
QImage frameOf(const LoadedSheet& sheet, int row, int column) {
    // Cells are square, so one size gives both the offset and the extent of a frame.
    const int cell = sheet.manifest.frameSize;
    return sheet.area(QRect(column * cell, row * cell, cell, cell))
        .convertToFormat(QImage::Format_RGBA8888);
}

// A frame with nothing visible gives a null rectangle instead of failing.
QRect visibleIn(const LoadedSheet& sheet, int row, int column) {
    return alphaBounds(frameOf(sheet, row, column)).value_or(QRect());
}

// The colour of a frame's pixel, not premultiplied.
QColor colourAt(const LoadedSheet& sheet, int row, int column, QPoint at) {
    return frameOf(sheet, row, column).pixelColor(at);
}

TEST(AvatarSheet, EachStageDrawsInItsCellAtItsCharacterHeight) {
    struct Stage {
        const char* key;
        int cell;
        int height;
    };
    const Stage stages[] = {{"fantel", 256, 216},
                            {"umbrel", 256, 232},
                            {"nocten", 384, 344},
                            {"vortel", 384, 360},
                            {"colosel", 512, 480}};
    // Given for fantel alone, at half as wide as high; the other stages borrow it, each at its own
    // height.
    const CustomAvatar avatar =
        avatarOf({{QStringLiteral("fantel"), baseOnly(filledPicture({50, 100}, kBaseColour))}});
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.key);
        const SheetPtr sheet = sheetOf(avatar, QString::fromLatin1(stage.key));
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->manifest.frameSize, stage.cell);
        EXPECT_EQ(sheet->manifest.pixelSize, 4);
        // Eight columns by four rows at full scale. The image may be stored smaller by the shrink
        // factor, so it is multiplied back: 2048 by 1024 for fantel.
        EXPECT_EQ(sheet->image.size() * sheet->shrink, QSize(8 * stage.cell, 4 * stage.cell));
        // The base's longer side is the character height; it stands 8 pixels above the bottom.
        const QRect base = visibleIn(*sheet, 0, 0);
        EXPECT_EQ(base.height(), stage.height);
        EXPECT_EQ(base.width(), stage.height / 2);
        // QRect's bottom is the last row inside it, hence 9 and not 8: in a cell of 256 the base
        // ends at row 247 and rows 248 to 255 stay free.
        EXPECT_EQ(base.bottom(), stage.cell - 9);
        // Centred across the cell: fantel's base is 108 wide and starts at (256 - 108) / 2 = 74.
        EXPECT_EQ(base.left(), (stage.cell - stage.height / 2) / 2);
    }
}

TEST(AvatarSheet, TheManifestCarriesTheFourAnimationsOfEverySheet) {
    const SheetPtr sheet =
        sheetOf(avatarOf({{QStringLiteral("fantel"), baseOnly(filledPicture({9, 9}, Qt::red))}}),
                QStringLiteral("fantel"));
    ASSERT_TRUE(sheet);
    const QHash<QString, AnimationSpec>& animations = sheet->manifest.animations;
    ASSERT_EQ(animations.size(), 4);
    struct Expected {
        const char* name;
        int row, frames;
        double fps;
        bool loop;
    };
    // Focus and talk have four frames, which leaves the right half of their rows unused.
    for (const Expected& e :
         {Expected{"idle", 0, 8, 6, true}, Expected{"focus", 1, 4, 3, true},
          Expected{"talk", 2, 4, 8, true}, Expected{"evolve", 3, 8, 10, false}}) {
        const AnimationSpec animation = animations.value(QString::fromLatin1(e.name));
        EXPECT_EQ(animation.row, e.row) << e.name;
        EXPECT_EQ(animation.frames, e.frames) << e.name;
        EXPECT_EQ(animation.fps, e.fps) << e.name;
        EXPECT_EQ(animation.loop, e.loop) << e.name;
    }
    // The hit box covers every visible pixel of every frame, and no more.
    QRect visible;
    // Unused cells are visited too; a null rectangle adds nothing to the union.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column)
            visible |= visibleIn(*sheet, row, column);
    }
    EXPECT_EQ(sheet->manifest.bounds, visible);
}

TEST(AvatarSheet, TheOutlinedBaseComesOutExactlyTheCharacterHeight) {
    // fantel: the longer side is scaled to 208, and the outline adds 4 pixels on every side.
    const CustomAvatar avatar = avatarOf(
        {{QStringLiteral("fantel"), baseOnly(filledPicture({100, 50}, kBaseColour))}}, true);
    const SheetPtr sheet = sheetOf(avatar, QStringLiteral("fantel"));
    ASSERT_TRUE(sheet);
    const QRect base = visibleIn(*sheet, 0, 0);
    // The 100 by 50 picture becomes 208 by 104, and 216 by 112 with its outline. Centred, it
    // starts at (256 - 216) / 2 = 20, and standing on row 247 its top is 248 - 112 = 136.
    EXPECT_EQ(base, QRect(20, 136, 216, 112));
    // Column 21 lies in the outline, which takes columns 20 to 23 on the left; column 128 is well
    // inside the picture.
    EXPECT_EQ(colourAt(*sheet, 0, 0, QPoint(21, 190)), QColor(16, 8, 24));
    EXPECT_EQ(colourAt(*sheet, 0, 0, QPoint(128, 190)), kBaseColour);
}

TEST(AvatarSheet, AStageWithoutImagesBorrowsTheNearestEarlierOnesAtItsOwnSize) {
    const StagePoses red = baseOnly(filledPicture({40, 40}, Qt::red));
    const StagePoses blue = baseOnly(filledPicture({40, 40}, Qt::blue));
    struct Case {
        QMap<QString, StagePoses> stages;
        QColor expected;
    };
    // Nocten has no images in either case. Umbrel is nearer than fantel, so blue wins as soon as
    // it is there.
    const Case cases[] = {
        {{{QStringLiteral("fantel"), red}}, Qt::red},
        {{{QStringLiteral("fantel"), red}, {QStringLiteral("umbrel"), blue}}, Qt::blue}};
    for (const Case& c : cases) {
        const SheetPtr sheet = sheetOf(avatarOf(c.stages), QStringLiteral("nocten"));
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->manifest.frameSize, 384);
        // The borrowed picture is scaled for nocten, the stage being drawn, and not for the stage
        // it comes from.
        EXPECT_EQ(visibleIn(*sheet, 0, 0).height(), 344);
        EXPECT_EQ(colourAt(*sheet, 0, 0, QPoint(192, 300)), c.expected);
    }
}

TEST(AvatarSheet, PosesOfAboutTheBasesSizeKeepItsScaleAndOthersTakeItsArea) {
    const QImage base = filledPicture({100, 100}, kBaseColour);
    struct Case {
        QSize blink;
        int drawnWidth;
    };
    // 105 × 105 is 110 % of the base's area: drawn at the base's scale, 105 × 2.16.
    // 77 × 78 is 60 %: enlarged by √(10000 / 6006) to about the base's 216.
    for (const Case c : {Case{{105, 105}, 227}, Case{{77, 78}, 215}}) {
        const StagePoses poses{
            pngDataUrl(base), pngDataUrl(filledPicture(c.blink, Qt::green)), {}, {}};
        const SheetPtr sheet =
            sheetOf(avatarOf({{QStringLiteral("fantel"), poses}}), QStringLiteral("fantel"));
        ASSERT_TRUE(sheet);
        // Frame 2 of idle is the one that shows the blink.
        EXPECT_EQ(visibleIn(*sheet, 0, 2).width(), c.drawnWidth) << c.blink.width();
    }
}

TEST(AvatarSheet, FramesFollowTheAnimationTables) {
    // A 216-pixel base is drawn at its own size in fantel: colours stay exact.
    const QImage base = filledPicture({216, 216}, kBaseColour);
    // Even after the focus darkening this stays distinct from the darkened base, so the two cannot
    // be confused.
    const QColor blinkColour(100, 50, 30);
    const StagePoses withBlink{pngDataUrl(base),
                               pngDataUrl(filledPicture({216, 216}, blinkColour)),
                               {},
                               pngDataUrl(filledPicture({216, 216}, Qt::green))};
    const SheetPtr sheet =
        sheetOf(avatarOf({{QStringLiteral("fantel"), withBlink}}), QStringLiteral("fantel"));
    // The same base without other poses, to see what stands in for those that are missing.
    const SheetPtr plain =
        sheetOf(avatarOf({{QStringLiteral("fantel"), baseOnly(base)}}), QStringLiteral("fantel"));
    ASSERT_TRUE(sheet && plain);
    // Inside the figure in all the frames sampled: at rest it covers rows 32 to 247, and the
    // highest idle lift, 12 pixels, moves it to 20 to 235.
    const QPoint inside(128, 200);

    // idle: lifts of 4 pixels, blink in frame 2, the extra pose from frame 4 on.
    const int idleBottoms[] = {247, 247, 243, 239, 235, 235, 239, 243};
    const QColor idleColours[] = {kBaseColour, kBaseColour, blinkColour, kBaseColour,
                                  Qt::green,   Qt::green,   Qt::green,   Qt::green};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(visibleIn(*sheet, 0, i).bottom(), idleBottoms[i]) << "idle " << i;
        EXPECT_EQ(colourAt(*sheet, 0, i, inside), idleColours[i]) << "idle " << i;
    }

    // focus: the blink darkened by 0.85, or the base by 0.75 in its place, halves to even
    // (42.5 → 42, 25.5 → 26, 37.5 → 38); the dots 1, 2, 3, 1 are not darkened.
    EXPECT_EQ(colourAt(*sheet, 1, 0, inside), QColor(85, 42, 26));
    // This avatar has no blink, so its base is darkened more strongly instead: 200 × 0.75 = 150
    // and 100 × 0.75 = 75.
    EXPECT_EQ(colourAt(*plain, 1, 0, inside), QColor(150, 75, 38));
    const QColor lavender(214, 186, 255);
    const int dots[] = {1, 2, 3, 1};
    for (int i = 0; i < 4; ++i) {
        for (int dot = 0; dot < 3; ++dot) {
            // The centres lie at x 212, 224 and 236, in a row above the character's head.
            const QPoint centre(256 - 44 + 12 * dot, 16);
            // Compared both ways, so a dot drawn too many fails as well as one missing.
            EXPECT_EQ(colourAt(*plain, 1, i, centre) == lavender, dot < dots[i])
                << "focus " << i << " dot " << dot;
        }
    }
    // Focus lifts the figure by 4 pixels in its second frame, from 247 to 243.
    EXPECT_EQ(visibleIn(*plain, 1, 1).bottom(), 243);

    // talk without a mouth: heights 100 %, 94 %, 100 %, 104 % on one bottom line.
    const int talkHeights[] = {216, 203, 216, 225};
    for (int i = 0; i < 4; ++i) {
        const QRect talk = visibleIn(*plain, 2, i);
        EXPECT_EQ(talk.height(), talkHeights[i]) << "talk " << i;
        EXPECT_EQ(talk.bottom(), 247) << "talk " << i;
        EXPECT_EQ(talk.width(), 216) << "talk " << i;
    }

    // evolve: whitened towards a white silhouette (0.5: 227.5 → 228, 177.5 → 178, 152.5 → 152).
    EXPECT_EQ(colourAt(*plain, 3, 0, inside), kBaseColour);
    // Halfway to white, each channel is the mean of itself and 255: (200 + 255) / 2 = 227.5.
    EXPECT_EQ(colourAt(*plain, 3, 3, inside), QColor(228, 178, 152));
    EXPECT_EQ(colourAt(*plain, 3, 6, inside), QColor(Qt::white));
    // The last frame fills the same rectangle as the first idle frame, so the change back to idle
    // does not move the figure.
    EXPECT_EQ(visibleIn(*plain, 3, 7), visibleIn(*plain, 0, 0));
}

TEST(AvatarSheet, TalkShowsTheMouthPoseEveryOtherFrame) {
    const StagePoses poses{pngDataUrl(filledPicture({216, 216}, kBaseColour)),
                           {},
                           pngDataUrl(filledPicture({216, 216}, Qt::blue)),
                           {}};
    const SheetPtr sheet =
        sheetOf(avatarOf({{QStringLiteral("fantel"), poses}}), QStringLiteral("fantel"));
    ASSERT_TRUE(sheet);
    // With a mouth picture, frames 1 and 3 show it and the frames between show the base.
    const QColor expected[] = {kBaseColour, Qt::blue, kBaseColour, Qt::blue};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(colourAt(*sheet, 2, i, QPoint(128, 200)), expected[i]) << "talk " << i;
}

TEST(AvatarSheet, ThePlayerShowsTheDrawnFrames) {
    const SheetPtr sheet = sheetOf(
        avatarOf({{QStringLiteral("fantel"), baseOnly(filledPicture({216, 216}, kBaseColour))}}),
        QStringLiteral("fantel"));
    ASSERT_TRUE(sheet);
    ManualClock clock;
    SpriteCanvas canvas;
    SpritePlayer player(canvas, clock);
    // At scale 0.5 a cell of 256 gives a canvas of 128, so the point (64, 100) below is (128, 200)
    // in the frame.
    player.setSheet(sheet, 0.5);
    EXPECT_EQ(canvas.pixelSize(), QSize(128, 128));
    player.play({QStringLiteral("evolve"), true, {}});
    // Reversed, evolve starts on its white silhouette.
    EXPECT_EQ(canvas.image().pixelColor(64, 100), QColor(Qt::white));
    // Evolve runs at 10 frames per second, so 700 ms are seven steps: from the last of its eight
    // frames back to the first, which has the plain base colour.
    clock.advance(700);
    EXPECT_EQ(canvas.image().pixelColor(64, 100), kBaseColour);
}

TEST(AvatarSheet, TheLoaderBuildsAStoredAvatarsSheetOffTheCallersTurn) {
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.json")));
    ASSERT_TRUE(saveCustomAvatar(
        settings,
        avatarOf({{QStringLiteral("fantel"), baseOnly(filledPicture({30, 60}, kBaseColour))}})));
    // Takes buildAvatarSheet as its builder, so a stored avatar goes through the same code that is
    // called directly further down.
    SheetLoader loader(settings, QStringLiteral(":/sprites"), buildAvatarSheet);

    const std::shared_ptr<PendingSheet> pending = loader.loadSheet(QStringLiteral("vortel"));
    EXPECT_FALSE(pending->isFinished());
    // Asked again before the first request has finished, the loader hands out the same pending
    // sheet and does not start a second build.
    EXPECT_EQ(loader.loadSheet(QStringLiteral("vortel")), pending);
    ASSERT_TRUE(waitUntil([&] { return pending->isFinished(); }));
    ASSERT_TRUE(pending->result().sheet) << pending->result().error.toStdString();
    EXPECT_EQ(pending->result().sheet->manifest.frameSize, 384);
    EXPECT_EQ(visibleIn(*pending->result().sheet, 0, 0).height(), 360);

    // A pose that does not decode fails the sheet.
    CustomAvatar broken =
        avatarOf({{QStringLiteral("fantel"), baseOnly(filledPicture({9, 9}, Qt::red))}});
    // Still a data URL for an image, so saving and loading accept the avatar; the failure comes
    // only when the picture is decoded.
    broken.stages[QStringLiteral("fantel")].base = QStringLiteral("data:image/png;base64,AAAA");
    // Called without the loader, so the error itself is seen and no other sheet takes its place.
    const std::shared_ptr<PendingSheet> failed = buildAvatarSheet(broken, QStringLiteral("fantel"));
    ASSERT_TRUE(waitUntil([&] { return failed->isFinished(); }));
    EXPECT_FALSE(failed->result().sheet);
    EXPECT_FALSE(failed->result().error.isEmpty());

    // Stored, such an avatar gives way to the shipped mascot rather than to an empty window.
    ASSERT_TRUE(saveCustomAvatar(settings, broken));
    loader.clearSheetCache();
    const std::shared_ptr<PendingSheet> standIn = loader.loadSheet(QStringLiteral("fantel"));
    ASSERT_TRUE(waitUntil([&] { return standIn->isFinished(); }));
    ASSERT_TRUE(standIn->result().sheet) << standIn->result().error.toStdString();
    EXPECT_EQ(standIn->result().sheet->shrink, 4) << "the shipped sheet, drawn in blocks of 4";
    // Falling back to the shipped sheet must not erase or alter the stored avatar.
    EXPECT_EQ(loadCustomAvatar(settings)->stages.value(QStringLiteral("fantel")).base,
              broken.stages.value(QStringLiteral("fantel")).base)
        << "the record stays for the editor";
}

}  // namespace
