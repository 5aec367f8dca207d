#include "sheet_loader.h"

#include "avatar/avatar_store.h"
#include "compact_sheet_image.h"
#include "interface_logging.h"
#include "large_block.h"
#include "settings/settings_store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFuture>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <utility>

namespace {

SheetResult failure(const QString& error) {
    return {nullptr, error};
}

// A picture of `size` in `format` over a large block, which goes back to the system with the
// last copy of the picture; a null picture when there is no block to be had.
QImage pictureOverLargeBlock(QSize size, QImage::Format format) {
    const QImage probe(1, 1, format);
    if (size.isEmpty() || probe.isNull())
        return {};
    const qsizetype bytesPerLine = (qsizetype(size.width()) * probe.depth() + 31) / 32 * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
    // No larger than the reader itself would allocate: a header that asks for more is refused
    // by the reader, not served here.
    const int limitMiB = QImageReader::allocationLimit();
    if (limitMiB > 0 && bytes > std::size_t(limitMiB) * 1024 * 1024)
        return {};
    void* block = platform::allocateLargeBlock(bytes);
    if (!block)
        return {};
    auto* owned = new std::pair<void*, std::size_t>(block, bytes);
    return QImage(
        static_cast<uchar*>(block), size.width(), size.height(), bytesPerLine, format,
        [](void* info) {
            auto* held = static_cast<std::pair<void*, std::size_t>*>(info);
            platform::freeLargeBlock(held->first, held->second);
            delete held;
        },
        owned);
}

// Reads and decodes one shipped sheet completely. Runs on a worker thread.
SheetResult readSheet(const QString& directory) {
    QElapsedTimer timer;
    timer.start();
    const QString manifestPath = directory + QStringLiteral("/sheet.json");
    QFile manifestFile(manifestPath);
    if (!manifestFile.open(QIODevice::ReadOnly))
        return failure(manifestPath + QStringLiteral(": ") + manifestFile.errorString());
    QString error;
    const std::optional<SheetManifest> manifest =
        parseSheetManifest(manifestFile.readAll(), &error);
    if (!manifest)
        return failure(manifestPath + QStringLiteral(": ") + error);

    const QString imagePath = directory + QStringLiteral("/sheet.png");
    // A sheet is PNG: a reader left to find the format would load every image format plugin.
    QImageReader reader(imagePath, "png");
    reader.setAutoDetectImageFormat(false);
    // Decoded into a block of huge pages where there are any: a sheet is megabytes, and faulting
    // them in page by page took longer than the decoding itself on a fresh process.
    QImage image = pictureOverLargeBlock(reader.size(), reader.imageFormat());
    if (!reader.read(&image))
        image = QImage();
    if (image.isNull())
        return failure(imagePath + QStringLiteral(": ") + reader.errorString());
    const int cell = manifest->frameSize;
    if (image.width() < kSheetColumns * cell || image.height() < kSheetRows * cell) {
        return failure(imagePath + QStringLiteral(": %1×%2 is too small for cells of %3")
                                       .arg(image.width())
                                       .arg(image.height())
                                       .arg(cell));
    }
    const int shrink = uniformBlockSize(image, manifest->pixelSize);
    const QImage kept = shrink == 1 ? image
                                    : image.scaled(image.size() / shrink, Qt::IgnoreAspectRatio,
                                                   Qt::FastTransformation);
    auto sheet = std::make_shared<const LoadedSheet>(
        LoadedSheet{*manifest, compactSheetImage(kept), shrink});
    qCDebug(lcSprites).noquote() << "read" << imagePath << "in" << timer.elapsed() << "ms";
    return {std::move(sheet), {}};
}

// The read started before any loader existed, until a loader takes it.
struct EarlyRead {
    QString directory;
    QFuture<SheetResult> read;
};

std::optional<EarlyRead>& earlyRead() {
    static std::optional<EarlyRead> read;
    return read;
}

QFuture<SheetResult> startReading(const QString& directory) {
    std::optional<EarlyRead>& early = earlyRead();
    if (early && early->directory == directory) {
        const QFuture<SheetResult> read = early->read;
        early.reset();
        return read;
    }
    return QtConcurrent::run(readSheet, directory);
}

}  // namespace

void SheetLoader::readFirstSheetEarly(const SettingsStore& settings, const QString& sheetRoot) {
    if (loadCustomAvatar(settings))
        return;
    const QString directory =
        sheetRoot + u'/' + settings.readSetting(SettingKeys::species).toString();
    earlyRead() = EarlyRead{directory, QtConcurrent::run(readSheet, directory)};
}

SheetLoader::SheetLoader(const SettingsStore& settings, QString sheetRoot,
                         AvatarSheetBuilder buildAvatarSheet)
    : m_settings(settings),
      m_sheetRoot(std::move(sheetRoot)),
      m_buildAvatarSheet(std::move(buildAvatarSheet)) {
    // Without a builder for custom avatars the shipped mascot stands in for one.
    if (!m_buildAvatarSheet) {
        m_buildAvatarSheet = [this](const CustomAvatar&, const QString& stage) {
            return loadShipped(stage);
        };
    }
}

std::shared_ptr<PendingSheet> SheetLoader::loadSheet(const QString& species) {
    const std::optional<CustomAvatar> avatar = loadCustomAvatar(m_settings);
    const QString key = avatar ? QStringLiteral("avatar:") + species : species;
    if (const auto cached = m_cache.constFind(key); cached != m_cache.constEnd())
        return *cached;

    std::shared_ptr<PendingSheet> pending =
        avatar ? loadAvatarOrShipped(*avatar, species) : loadShipped(species);
    m_cache.insert(key, pending);
    return pending;
}

std::shared_ptr<PendingSheet> SheetLoader::loadAvatarOrShipped(const CustomAvatar& avatar,
                                                               const QString& species) {
    auto pending = std::make_shared<PendingSheet>();
    m_buildAvatarSheet(avatar, species)
        ->whenFinished(&m_receiver, [this, pending, species](const SheetResult& built) {
            if (built.sheet) {
                pending->finish(built);
                return;
            }
            // A stored avatar that cannot be drawn must not leave the window empty: the editor
            // still holds the record, so the user can mend or replace it.
            qCWarning(lcSprites) << "the custom avatar's sheet of" << species
                                 << "cannot be drawn, the shipped one stands in:" << built.error;
            loadShipped(species)->whenFinished(
                &m_receiver, [pending](const SheetResult& shipped) { pending->finish(shipped); });
        });
    return pending;
}

void SheetLoader::clearSheetCache() {
    m_cache.clear();
}

std::shared_ptr<PendingSheet> SheetLoader::loadShipped(const QString& species) {
    auto pending = std::make_shared<PendingSheet>();
    const QString directory = m_sheetRoot + u'/' + species;
    startReading(directory)
        .then(&m_receiver, [receiver = &m_receiver, pending, species](SheetResult result) {
            // A read that is over before this function returns has its continuation run right
            // away: the load still finishes in a later turn, as it does otherwise.
            QMetaObject::invokeMethod(
                receiver,
                [pending, species, result = std::move(result)]() mutable {
                    if (!result.sheet)
                        qCWarning(lcSprites)
                            << "sheet of" << species << "failed to load:" << result.error;
                    pending->finish(std::move(result));
                },
                Qt::QueuedConnection);
        });
    return pending;
}
