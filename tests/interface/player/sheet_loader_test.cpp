/*
 * Runs SheetLoader on sheet folders written to a temporary directory and, at the end, on the
 * sprites that ship with the program. A test asks for a species, gets a PendingSheet and waits for
 * its result with delivered(). Whether two requests return the same PendingSheet shows whether the
 * loader answered from its cache, which lasts until clearSheetCache(). The avatar saved in the
 * settings store decides whether a request leads to a built sheet or to the files on disk.
 */
#include "mascot/sheet_loader.h"
#include "avatar/avatar_store.h"
#include "fixture_sheet.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SheetLoaderTest : public ::testing::Test {
protected:
    QString root() const { return m_dir.filePath(QStringLiteral("sprites")); }

    // Waits for the load and returns what a caller is handed.
    SheetResult delivered(const std::shared_ptr<PendingSheet>& pending) {
        std::optional<SheetResult> result;
        // The callback runs from the event loop even if the load has already ended, so the wait
        // below is needed in either case.
        pending->whenFinished(&m_context, [&result](const SheetResult& r) { result = r; });
        // qWaitFor keeps the event loop running, without which no result would arrive. After ten
        // seconds the test is marked failed and the caller gets an empty result instead of an
        // unset optional being read.
        EXPECT_TRUE(QTest::qWaitFor([&result] { return result.has_value(); }, 10'000));
        return result.value_or(SheetResult{});
    }

    void storeAvatar(const QString& name) {
        CustomAvatar avatar{name, false, {}, {}};
        // Only the "fantel" stage is filled in, yet the tests ask for "nocten" and "umbrel": a
        // stored avatar also applies to species it has no stage for.
        avatar.stages.insert(QStringLiteral("fantel"),
                             {QStringLiteral("data:image/webp;base64,x"), {}, {}, {}});
        ASSERT_TRUE(saveCustomAvatar(m_settings, avatar));
    }

    // Declared before m_settings, whose path is made from it. Members are destroyed in reverse, so
    // the directory is removed only after the store is gone.
    QTemporaryDir m_dir;
    SettingsStore m_settings{m_dir.filePath(QStringLiteral("settings.json"))};
    QObject m_context;
};

TEST_F(SheetLoaderTest, AShippedSheetIsReadOnceAndSharedByEveryCaller) {
    writeFixtureSheet(root(), QStringLiteral("fantel"), 8);
    SheetLoader loader(m_settings, root());

    const std::shared_ptr<PendingSheet> first = loader.loadSheet(QStringLiteral("fantel"));
    const std::shared_ptr<PendingSheet> second = loader.loadSheet(QStringLiteral("fantel"));
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first->isFinished()) << "decoded off the interface's thread";

    const SheetResult a = delivered(first);
    const SheetResult b = delivered(second);
    ASSERT_TRUE(a.sheet) << a.error.toStdString();
    EXPECT_EQ(a.sheet, b.sheet);
    const SheetManifest& manifest = a.sheet->manifest;
    EXPECT_EQ(manifest.frameSize, 8);
    // The fixture was written without a pixelSize field, so this is the default.
    EXPECT_EQ(manifest.pixelSize, 1);
    EXPECT_EQ(manifest.bounds, QRect(1, 2, 3, 4));
    const AnimationSpec evolve = manifest.animations.value(QStringLiteral("evolve"));
    EXPECT_EQ(evolve.row, 3);
    EXPECT_EQ(evolve.frames, 8);
    EXPECT_EQ(evolve.fps, 10);
    EXPECT_FALSE(evolve.loop);
    EXPECT_EQ(a.sheet->image.size(), QSize(64, 32));
    // Pixel (43, 19) lies inside the cell at column 5, row 2, which is filled with (160, 150,
    // 200). Swapped axes or a wrong cell size would hit another colour.
    EXPECT_EQ(a.sheet->image.pixelColor(5 * 8 + 3, 2 * 8 + 3), fixtureCellColour(5, 2));

    // Later callers get the kept sheet: the files are not read again.
    ASSERT_TRUE(QDir(root() + QStringLiteral("/fantel")).removeRecursively());
    EXPECT_EQ(loader.loadSheet(QStringLiteral("fantel")), first);
    EXPECT_EQ(delivered(loader.loadSheet(QStringLiteral("fantel"))).sheet, a.sheet);
}

TEST_F(SheetLoaderTest, ABrokenSheetFailsEveryCallerUntilTheCacheIsCleared) {
    // Replaces one file of a sheet already written. Opening it with WriteOnly truncates it, so
    // nothing of the good content remains behind shorter bytes.
    const auto write = [this](const QString& species, const QString& file,
                              const QByteArray& bytes) {
        QFile out(root() + u'/' + species + u'/' + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    const QString manifest = QStringLiteral("sheet.json");
    const QString image = QStringLiteral("sheet.png");
    // Each case damages one of the two files and leaves the other valid.
    const struct {
        const char* what;
        std::function<void(const QString& species)> breakSheet;
    } cases[] = {
        {"no manifest",
         [&](const QString& s) { QFile::remove(root() + u'/' + s + u'/' + manifest); }},
        {"manifest not JSON", [&](const QString& s) { write(s, manifest, "{\"frameSize\": 8,"); }},
        {"no frameSize",
         [&](const QString& s) {
             write(s, manifest, R"({"bounds": [0,0,1,1], "animations": {}})");
         }},
        {"zero fps",
         [&](const QString& s) {
             // This is valid JSON, so parsing alone lets it through; a rate of zero gives no frame
             // time to step by.
             write(s, manifest, R"({"frameSize": 8, "bounds": [0,0,1,1], "animations":
                 {"idle": {"row": 0, "frames": 8, "fps": 0, "loop": true}}})");
         }},
        {"image not decodable", [&](const QString& s) { write(s, image, "\x89PNG\r\n garbage"); }},
        // A header of 30000 × 30000 pixels with almost nothing behind it: 3.4 GB to decode into.
        {"image larger than a picture may be",
         [&](const QString& s) {
             // The length is passed because the data holds zero bytes, at which a plain C string
             // would end.
             write(s, image, QByteArray("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x75\x30\x00\x00\x75\x30\x08\x06\x00\x00\x00\x66\x27\xf8\xba\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\x60\xa0\x0c\x00\x00\x00\x40\x00\x01\xb7\x34\x7c\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82", 69));
         }},
        {"image smaller than the grid",
         [&](const QString& s) {
             // Cells of 4 make an image of 32 × 16, while the manifest's frameSize of 8 calls for
             // 64 × 32.
             ASSERT_TRUE(fixtureSheetImage(4).save(root() + u'/' + s + u'/' + image));
         }},
    };
    SheetLoader loader(m_settings, root());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The loader is shared by all cases and ends each one with a good sheet in its cache. A
        // species name per case keeps that entry from answering for the next.
        const QString species = QString::fromUtf8(c.what);
        writeFixtureSheet(root(), species, 8);
        c.breakSheet(species);

        const std::shared_ptr<PendingSheet> first = loader.loadSheet(species);
        EXPECT_EQ(loader.loadSheet(species), first);
        const SheetResult a = delivered(first);
        EXPECT_FALSE(a.sheet);
        EXPECT_FALSE(a.error.isEmpty());
        // A request made after the failure gets the same error, not a second attempt.
        EXPECT_EQ(delivered(loader.loadSheet(species)).error, a.error);

        // Mended files are not looked at until the cache is cleared.
        writeFixtureSheet(root(), species, 8);
        EXPECT_FALSE(delivered(loader.loadSheet(species)).sheet);
        loader.clearSheetCache();
        EXPECT_TRUE(delivered(loader.loadSheet(species)).sheet);
    }
}

TEST_F(SheetLoaderTest, ACustomAvatarsSheetsAreBuiltAndKeptApartFromTheShippedOnes) {
    writeFixtureSheet(root(), QStringLiteral("nocten"), 8);
    QStringList builds;
    SheetLoader loader(m_settings, root(),
                       [&builds](const CustomAvatar& avatar, const QString& stage) {
                           builds.append(avatar.name + u'/' + stage);
                           auto pending = std::make_shared<PendingSheet>();
                           // Cells of 16, against 8 on disk, let frameSize tell a built sheet from
                           // a shipped one. The object is already finished when the loader
                           // receives it, so delivered() is answered from the event loop.
                           pending->finish({fixtureSheet(16), {}});
                           return pending;
                       });

    storeAvatar(QStringLiteral("Luna"));
    const std::shared_ptr<PendingSheet> built = loader.loadSheet(QStringLiteral("nocten"));
    EXPECT_EQ(loader.loadSheet(QStringLiteral("nocten")), built);
    // Two requests but one build: the second was served from the cache.
    EXPECT_EQ(builds, QStringList{QStringLiteral("Luna/nocten")});
    EXPECT_EQ(delivered(built).sheet->manifest.frameSize, 16);

    // Back to the built-in mascot: the shipped sheet, under its own key.
    ASSERT_TRUE(saveCustomAvatar(m_settings, std::nullopt));
    const std::shared_ptr<PendingSheet> shipped = loader.loadSheet(QStringLiteral("nocten"));
    EXPECT_NE(shipped, built);
    EXPECT_EQ(delivered(shipped).sheet->manifest.frameSize, 8);

    // The custom key does not name the avatar: only clearing the cache brings a new build.
    storeAvatar(QStringLiteral("Sol"));
    EXPECT_EQ(loader.loadSheet(QStringLiteral("nocten")), built);
    loader.clearSheetCache();
    const std::shared_ptr<PendingSheet> rebuilt = loader.loadSheet(QStringLiteral("nocten"));
    EXPECT_NE(rebuilt, built);
    EXPECT_EQ(builds, (QStringList{QStringLiteral("Luna/nocten"), QStringLiteral("Sol/nocten")}));
}

TEST_F(SheetLoaderTest, WithoutASynthesisTheShippedMascotStandsInForACustomAvatar) {
    writeFixtureSheet(root(), QStringLiteral("umbrel"), 8);
    storeAvatar(QStringLiteral("Luna"));
    // With no build function passed, there is nothing to make the avatar's sheet, and the files on
    // disk are read.
    SheetLoader loader(m_settings, root());
    const SheetResult result = delivered(loader.loadSheet(QStringLiteral("umbrel")));
    ASSERT_TRUE(result.sheet) << result.error.toStdString();
    EXPECT_EQ(result.sheet->manifest.frameSize, 8);
}

// Each is kept small (one pixel per block of its pixel art, 8-bit colours) and gives back exactly
// the pixels of its file.
TEST_F(SheetLoaderTest, EveryShippedSheetLoadsWithTheStandardAnimations) {
    SheetLoader loader(m_settings, QStringLiteral(CHISPIN_SPRITES_DIR));
    const std::pair<QString, int> cases[] = {{QStringLiteral("fantel"), 256},
                                             {QStringLiteral("umbrel"), 256},
                                             {QStringLiteral("nocten"), 384},
                                             {QStringLiteral("vortel"), 384},
                                             {QStringLiteral("colosel"), 512}};
    for (const auto& [species, cell] : cases) {
        SCOPED_TRACE(species.toStdString());
        const SheetResult result = delivered(loader.loadSheet(species));
        ASSERT_TRUE(result.sheet) << result.error.toStdString();
        const SheetManifest& manifest = result.sheet->manifest;
        EXPECT_EQ(manifest.frameSize, cell);
        EXPECT_EQ(manifest.pixelSize, 4);
        // For a cell of 256 the file is 2048 × 1024 pixels, and a shrink of 4 keeps it as 512 ×
        // 256. At one byte per pixel that is 128 KiB plus the colour table, against 8 MiB at 32
        // bits.
        EXPECT_EQ(result.sheet->shrink, 4);
        EXPECT_EQ(result.sheet->image.format(), QImage::Format_Indexed8);
        // The macro has to expand to a string literal, since it is joined with the rest of the
        // path at compile time.
        const QImage file = QImage(QStringLiteral(CHISPIN_SPRITES_DIR "/%1/sheet.png").arg(species))
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(file.size(), QSize(8 * cell, 4 * cell));
        // area() takes a rectangle in the file's own pixels and undoes the shrinking. QImage's
        // comparison also looks at the format, which is why the file was converted to
        // premultiplied first.
        EXPECT_EQ(result.sheet->area(file.rect()), file);
        EXPECT_EQ(manifest.animations.keys().size(), 4);
        for (const char* name : {"idle", "focus", "talk", "evolve"})
            EXPECT_TRUE(manifest.animations.contains(QString::fromLatin1(name))) << name;
    }
}

}  // namespace
