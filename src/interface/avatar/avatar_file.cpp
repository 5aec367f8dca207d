#include "avatar_file.h"

#include "evolution_stages.h"
#include "interface_logging.h"
#include "name_cut.h"
#include "pose_slots.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Decoding a picture to check it never allocates more than this, whatever its header says.
constexpr int kDecodeLimitMb = 256;
// Pictures are checked at no more than this on their longer side: JPEG decodes them smaller.
constexpr int kCheckSide = 1024;

// The bytes of "data:image/…;base64,…"; none when the base64 is not strictly well formed.
std::optional<QByteArray> dataUrlBytes(const QString& url) {
    const qsizetype comma = url.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(QStringView(url).sliced(comma + 1).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

}  // namespace

bool isUsableImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kDecodeLimitMb);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "webp")
        return false;
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() ||
        qint64(size.width()) * qint64(size.height()) > kMaxImagePixels)
        return false;
    if (std::max(size.width(), size.height()) > kCheckSide)
        reader.setScaledSize(size.scaled(kCheckSide, kCheckSide, Qt::KeepAspectRatio));
    return !reader.read().isNull();
}

std::optional<AvatarFileContents> readAvatarFile(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject file = document.object();
    const QJsonValue version = file.value(u"fantelAvatar");
    const QJsonValue stages = file.value(u"stages");
    const QJsonValue names = file.value(u"names");
    if (!version.isDouble() || version.toDouble() != 1 || !stages.isObject() ||
        !stages[u"fantel"][u"base"].isString() || !(names.isUndefined() || names.isObject()))
        return std::nullopt;

    AvatarFileContents contents;
    for (const QStringView stage : kEvolutionStageKeys) {
        const QJsonValue poses = stages[stage];
        if (poses.isUndefined() || poses.isNull())
            continue;
        if (!poses.isObject())
            return std::nullopt;
        for (const PoseSlot& slot : kPoseSlots) {
            const QString url = poses[slot.key].toString();
            if (!url.startsWith(u"data:image/"))
                continue;
            std::optional<QByteArray> bytes = dataUrlBytes(url);
            if (!bytes || !isUsableImage(*bytes))
                return std::nullopt;
            contents.images.append({stage.toString(), slot.key.toString(), std::move(*bytes)});
            if (slot.key == u"base")
                contents.stages.append(stage.toString());
        }
    }
    // Every other stage is drawn from the first one: without its picture there is no avatar.
    if (contents.stages.value(0) != u"fantel")
        return std::nullopt;

    if (file.value(u"name").isString())
        contents.name = cutName(file.value(u"name").toString());
    for (const QString& stage : std::as_const(contents.stages)) {
        if (names[stage].isString())
            contents.names.insert(stage, cutName(names[stage].toString()));
    }
    contents.outline = file.value(u"outline") != QJsonValue(false);
    return contents;
}

std::optional<AvatarFileContents> readAvatarFileAt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxAvatarFileBytes) {
        qCWarning(lcAvatar) << "avatar file not read:"
                            << (file.isOpen() ? QStringLiteral("too large") : file.errorString());
        return std::nullopt;
    }
    return readAvatarFile(file.read(kMaxAvatarFileBytes + 1));
}
