/*
 * Reads pictures in one process as a pose thumbnail, an avatar file, the mascot sheets and a large
 * PNG, in that order, so that a limit left behind by an earlier reader would make a later one
 * fail.
 */
#include "avatar/avatar_file.h"
#include "avatar/picture_reader.h"
#include "mascot/sheet_loader.h"
#include "settings/settings_store.h"
#include "shell/avatar_editor/pose_slot_button.h"
#include "test_pictures.h"
#include "wait_until.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each kind of picture reading bounds itself: none of them narrows what a later one may
// allocate, in whatever order they come.
TEST(DecodingRoom, ThumbnailsAndAvatarFilesLeaveTheSheetsAndLargePicturesTheirRoom) {
    PoseSlotButton slot;
    slot.setImage(pngDataUrl(filledPicture(QSize(300, 200), Qt::red)));
    // The thumbnail is not there when setImage returns, so the test waits for it; its decoding is
    // then over before the next reader starts.
    ASSERT_TRUE(waitUntil([&] { return !slot.thumbnail().isNull(); }));
    EXPECT_EQ(slot.thumbnail().width(), PoseSlotButton::kThumbnailSide);

    const QJsonObject file{
        {QStringLiteral("fantelAvatar"), 1},
        {QStringLiteral("stages"),
         QJsonObject{{QStringLiteral("fantel"),
                      QJsonObject{{QStringLiteral("base"),
                                   pngDataUrl(filledPicture(QSize(64, 64), Qt::blue))}}}}}};
    ASSERT_TRUE(readAvatarFile(QJsonDocument(file).toJson()));

    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.json")));
    SheetLoader loader(settings);
    // The sheets come after the small pictures, whose own needs would be far too tight a limit for
    // them.
    for (const char* stage : {"fantel", "umbrel", "nocten", "vortel", "colosel"}) {
        const std::shared_ptr<PendingSheet> sheet = loader.loadSheet(QString::fromLatin1(stage));
        ASSERT_TRUE(waitUntil([&] { return sheet->isFinished(); })) << stage;
        EXPECT_TRUE(sheet->result().sheet) << stage << ": " << sheet->result().error.toStdString();
    }

    // At four bytes a pixel this picture takes 25 million bytes once decoded, though its PNG is
    // small.
    QByteArray large = pngOf(filledPicture(QSize(2500, 2500), Qt::green));
    QBuffer buffer(&large);
    buffer.open(QIODevice::ReadOnly);
    const PictureRead read = readPicture(buffer, 1024);
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.headerSize, QSize(2500, 2500));
}

}  // namespace
