#include "avatar_sheet_synthesis.h"

#include "avatar_sheet_manifest.h"
#include "cut_out_steps.h"
#include "image_data_url.h"
#include "pose_drawing.h"

#include <array>
#include <cmath>
#include <cstdlib>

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

// The sheet being drawn, one frame at a time straight into its cell, and the union of the
// frames' visible pixels.
class SheetCanvas {
public:
    explicit SheetCanvas(int cell) : m_cell(cell), m_image(transparentImage(cell)) {}

    bool isNull() const { return m_image.isNull(); }

    // The cell of frame `column` of `row`, sharing the sheet's pixels.
    QImage cell(Row row, int column) {
        uchar* corner = m_image.bits() +
                        static_cast<qsizetype>(row) * m_cell * m_image.bytesPerLine() +
                        static_cast<qsizetype>(column) * m_cell * 4;
        return QImage(corner, m_cell, m_cell, m_image.bytesPerLine(), m_image.format());
    }

    void frameDrawn(const QImage& cell) {
        if (const std::optional<QRect> visible = alphaBounds(cell))
            m_bounds |= *visible;
    }

    QRect bounds() const { return m_bounds.isNull() ? QRect(0, 0, m_cell, m_cell) : m_bounds; }
    QImage image() const { return m_image; }

private:
    // Zeroed memory is transparent already: pages of cells that stay empty are never touched,
    // and no pass fills the others before they are drawn.
    static QImage transparentImage(int cell) {
        const int width = kSheetColumns * cell;
        const int height = kSheetRows * cell;
        void* pixels = std::calloc(static_cast<size_t>(width) * height, sizeof(QRgb));
        if (!pixels)
            return {};
        return QImage(static_cast<uchar*>(pixels), width, height, width * sizeof(QRgb),
                      QImage::Format_ARGB32_Premultiplied, std::free, pixels);
    }

    int m_cell;
    QImage m_image;
    QRect m_bounds;
};

void drawFrames(SheetCanvas& sheet, const ScaledPoses& poses) {
    const QImage& base = poses.base;
    const QImage blink = poses.blink.value_or(base);
    const QImage extra = poses.extra.value_or(base);
    const auto place = [&sheet](Row row, int column, const QImage& pose, int lift = 0,
                                double squash = 1, std::optional<Tint> tint = std::nullopt) {
        QImage cell = sheet.cell(row, column);
        placeInCell(cell, pose, lift, squash, tint);
        return cell;
    };

    const std::array<const QImage*, 8> idlePoses{&base,  &base,  &blink, &base,
                                                 &extra, &extra, &extra, &extra};
    for (int i = 0; i < 8; ++i)
        sheet.frameDrawn(place(kIdleRow, i, *idlePoses[i], kIdleLifts[i]));

    const Tint focusTint{Tint::Kind::Darken,
                         poses.blink ? kFocusDarkening : kFocusDarkeningWithoutBlink};
    for (int i = 0; i < 4; ++i) {
        QImage cell = place(kFocusRow, i, blink, kFocusLifts[i], 1, focusTint);
        addFocusDots(cell, kFocusDots[i]);
        sheet.frameDrawn(cell);
    }

    for (int i = 0; i < 4; ++i) {
        if (poses.mouth)
            sheet.frameDrawn(place(kTalkRow, i, i % 2 == 0 ? base : *poses.mouth));
        else
            sheet.frameDrawn(place(kTalkRow, i, base, 0, kTalkSquash[i]));
    }

    for (int i = 0; i < 8; ++i) {
        sheet.frameDrawn(
            place(kEvolveRow, i, base, 0, 1, Tint{Tint::Kind::Whiten, kEvolveWhitening[i]}));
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
    if (sheet.isNull())
        return failure(QStringLiteral("no hay memoria para la hoja de %1").arg(stage));
    drawFrames(sheet, poses);
    return {std::make_shared<const LoadedSheet>(
                LoadedSheet{avatarSheetManifest(cell->side, sheet.bounds()), sheet.image(), 1}),
            {}};
}
