#include "avatar_file.h"

#include "evolution_stages.h"
#include "interface_logging.h"
#include "name_cut.h"
#include "picture_reader.h"
#include "pose_slots.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Pictures are checked at no more than this on their longer side: JPEG decodes them smaller.
constexpr int kCheckSide = 1024;

// The bytes of "data:image/…;base64,…"; none when the base64 is not well formed. Base64 written
// in lines is taken as well.
std::optional<QByteArray> dataUrlBytes(const QString& url) {
    const qsizetype comma = url.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    QByteArray text = QStringView(url).sliced(comma + 1).toLatin1();
    text.removeIf([](char c) { return c == '\n' || c == '\r'; });
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

}  // namespace

bool isUsableImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return !readPicture(buffer, kCheckSide).image.isNull();
}

std::optional<AvatarFileContents> readAvatarFile(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject file = document.object();
    const QJsonValue version = file.value(u"fantelAvatar");
    const QJsonValue stages = file.value(u"stages");
    if (!version.isDouble() || version.toDouble() != 1 || !stages[u"fantel"][u"base"].isString())
        return std::nullopt;

    // Whatever else is of no use is skipped, so that a file made by another version still
    // brings what it can.
    AvatarFileContents contents;
    for (const QStringView stage : kEvolutionStageKeys) {
        const QJsonObject poses = stages[stage].toObject();
        for (const PoseSlot& slot : kPoseSlots) {
            const QString url = poses.value(slot.key).toString();
            if (!url.startsWith(u"data:image/"))
                continue;
            std::optional<QByteArray> bytes = dataUrlBytes(url);
            if (!bytes)
                return std::nullopt;
            if (!isUsableImage(*bytes)) {
                qCWarning(lcAvatar) << "avatar file: the picture" << stage << slot.key
                                    << "does not decode; left out";
                continue;
            }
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
    const QJsonObject names = file.value(u"names").toObject();
    for (const QString& stage : std::as_const(contents.stages)) {
        if (names.value(stage).isString())
            contents.names.insert(stage, cutName(names.value(stage).toString()));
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
