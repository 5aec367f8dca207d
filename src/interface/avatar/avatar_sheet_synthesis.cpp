#include "avatar_sheet_synthesis.h"

#include "avatar_sheet_manifest.h"
#include "cut_out_steps.h"
#include "image_data_url.h"
#include "pose_drawing.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace {

struct StageCell {
    QStringView stage;
    int sideArt;
    int characterHeightArt;
};

constexpr std::array<StageCell, 5> kStageCells{{{u"fantel", 64, 54},
                                                {u"umbrel", 64, 58},
                                                {u"nocten", 96, 86},
                                                {u"vortel", 96, 90},
                                                {u"colosel", 128, 120}}};

// The outline adds this much to each side of a pose.
constexpr int kOutlineWidth = 4;
// Within this range of size ratios a pose is drawn at exactly the base's scale, so that small
// differences between generated pictures do not make the character pulse.
constexpr double kSameSizeBelow = 0.87;
constexpr double kSameSizeAbove = 1.15;

enum Row { kIdleRow = 0, kFocusRow = 1, kTalkRow = 2, kEvolveRow = 3 };

constexpr std::array<int, 8> kIdleLifts{0, 0, -1, -2, -3, -3, -2, -1};
constexpr std::array<int, 4> kFocusLifts{0, -1, -1, 0};
constexpr std::array<int, 4> kFocusDots{1, 2, 3, 1};
constexpr std::array<double, 4> kTalkSquash{1, 0.94, 1, 1.04};
constexpr std::array<double, 8> kEvolveWhitening{0, 0.15, 0.3, 0.5, 0.7, 0.85, 1, 1};
constexpr double kFocusDarkening = 0.85;
// Eyes open stand in for closed ones: darker, so focus still reads as resting.
constexpr double kFocusDarkeningWithoutBlink = 0.75;

SheetResult failure(const QString& error) {
    return {nullptr, error};
}

// The avatar's poses of one stage, each scaled for the stage's cell.
struct ScaledPoses {
    QImage base;
    std::optional<QImage> blink;
    std::optional<QImage> mouth;
    std::optional<QImage> extra;
};

// The sheet being drawn, one frame at a time, and the union of the frames' visible pixels.
class SheetCanvas {
public:
    explicit SheetCanvas(int cell)
        : m_cell(cell), m_image(kSheetColumns * cell, kSheetRows * cell, kFormat) {
        m_image.fill(Qt::transparent);
    }

    void put(Row row, int column, const QImage& frame) {
        if (const std::optional<QRect> visible = alphaBounds(frame))
            m_bounds |= *visible;
        QPainter painter(&m_image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(column * m_cell, row * m_cell, frame);
    }

    QRect bounds() const { return m_bounds.isNull() ? QRect(0, 0, m_cell, m_cell) : m_bounds; }
    QImage image() const { return m_image; }

private:
    static constexpr QImage::Format kFormat = QImage::Format_RGBA8888_Premultiplied;
    int m_cell;
    QImage m_image;
    QRect m_bounds;
};

void drawFrames(SheetCanvas& sheet, const ScaledPoses& poses, int cell) {
    const QImage& base = poses.base;
    const QImage& blink = poses.blink.value_or(base);
    const QImage& extra = poses.extra.value_or(base);

    const std::array<const QImage*, 8> idlePoses{&base,  &base,  &blink, &base,
                                                 &extra, &extra, &extra, &extra};
    for (int i = 0; i < 8; ++i)
        sheet.put(kIdleRow, i, placeInCell(*idlePoses[i], cell, kIdleLifts[i]));

    const Tint focusTint{Tint::Kind::Darken,
                         poses.blink ? kFocusDarkening : kFocusDarkeningWithoutBlink};
    for (int i = 0; i < 4; ++i) {
        QImage frame = placeInCell(blink, cell, kFocusLifts[i], 1, focusTint);
        addFocusDots(frame, kFocusDots[i]);
        sheet.put(kFocusRow, i, frame);
    }

    for (int i = 0; i < 4; ++i) {
        if (poses.mouth)
            sheet.put(kTalkRow, i, placeInCell(i % 2 == 0 ? base : *poses.mouth, cell));
        else
            sheet.put(kTalkRow, i, placeInCell(base, cell, 0, kTalkSquash[i]));
    }

    for (int i = 0; i < 8; ++i) {
        sheet.put(kEvolveRow, i,
                  placeInCell(base, cell, 0, 1, Tint{Tint::Kind::Whiten, kEvolveWhitening[i]}));
    }
}

}  // namespace

std::optional<AvatarCell> avatarCellOf(QStringView stage) {
    for (const StageCell& cell : kStageCells) {
        if (cell.stage == stage) {
            return AvatarCell{cell.sideArt * kAvatarSheetPixelSize,
                              cell.characterHeightArt * kAvatarSheetPixelSize};
        }
    }
    return std::nullopt;
}

SheetResult synthesizeAvatarSheet(const CustomAvatar& avatar, const QString& stage) {
    const std::optional<AvatarCell> cell = avatarCellOf(stage);
    if (!cell)
        return failure(QStringLiteral("%1 no es una etapa").arg(stage));
    const StagePoses urls = posesForStage(avatar, stage);
    if (!urls.hasImages())
        return failure(QStringLiteral("el avatar no tiene imágenes para %1").arg(stage));

    const PictureRead base = readDataUrlPicture(urls.base);
    if (base.image.isNull())
        return failure(QStringLiteral("la pose base de %1: %2").arg(stage, base.error));
    const QSize baseSize = base.image.size();
    // The outlined base comes out exactly the stage's character height on its longer side.
    const int fitted =
        avatar.outline ? cell->characterHeight - 2 * kOutlineWidth : cell->characterHeight;
    const double fit = static_cast<double>(fitted) / std::max(baseSize.width(), baseSize.height());

    ScaledPoses poses{scalePose(base.image, fit, avatar.outline), {}, {}, {}};
    const std::array<std::pair<const QString*, std::optional<QImage>*>, 3> others{
        {{&urls.blink, &poses.blink}, {&urls.mouth, &poses.mouth}, {&urls.extra, &poses.extra}}};
    for (const auto& [url, scaled] : others) {
        if (url->isEmpty())
            continue;
        const PictureRead pose = readDataUrlPicture(*url);
        if (pose.image.isNull())
            return failure(QStringLiteral("una pose de %1: %2").arg(stage, pose.error));
        // A pose of a clearly different size is brought to the base's area.
        const double ratio =
            std::sqrt((static_cast<double>(baseSize.width()) * baseSize.height()) /
                      (static_cast<double>(pose.image.width()) * pose.image.height()));
        const bool sameSize = ratio > kSameSizeBelow && ratio < kSameSizeAbove;
        *scaled = scalePose(pose.image, sameSize ? fit : fit * ratio, avatar.outline);
    }

    SheetCanvas sheet(cell->side);
    drawFrames(sheet, poses, cell->side);
    return {std::make_shared<const LoadedSheet>(
                LoadedSheet{avatarSheetManifest(cell->side, sheet.bounds()), sheet.image(), 1}),
            {}};
}
