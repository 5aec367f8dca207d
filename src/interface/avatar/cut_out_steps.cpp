/*
 * Finds a picture's plain background and takes it away by editing alpha and colour bytes directly.
 * The background is estimated first, while the corners are still untouched, and the clearing steps
 * then compare pixels with it. Clearing sets only alpha to 0 and leaves the colour bytes, so each
 * later step recognises removed pixels by alpha alone. Speck removal and spill removal therefore
 * belong after the clearing, and the bounds come last, once nothing more will vanish.
 */
#include "cut_out_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kSampleInset = 2;
constexpr int kTransparentBelow = 20;
constexpr double kColourfulSpread = 150;
constexpr int kSpillRings = 3;
constexpr int kSpillMargin = 40;
constexpr double kSpeckShare = 0.01;

constexpr int kAlpha = 3;

// The pixels of an RGBA8888 image as one run of bytes, 4 to a pixel.
uchar* pixels(QImage& image) {
    Q_ASSERT(image.format() == QImage::Format_RGBA8888);
    // The steps index pixels straight across rows as y * width + x, which holds only when rows
    // have no padding.
    Q_ASSERT(image.bytesPerLine() == image.width() * 4);
    // A non-const bits() detaches an image that shares its data, so edits do not reach other
    // copies. Take the pointer once, before the loops.
    return image.bits();
}

// Alpha is not compared, and the limit itself still matches. With a background channel of 99.5 and
// tolerance 40, a value of 139 matches (39.5 away) and 140 does not (40.5 away).
bool withinTolerance(const uchar* pixel, const BackgroundColour& background, int tolerance) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(pixel[c] - background[c]) > tolerance)
            return false;
    }
    return true;
}

bool isClear(const BackgroundColour& background) {
    return background[kAlpha] < kTransparentBelow;
}

// Calls `visit` with the index of each of the up to four neighbours of pixel `i`.
template <typename Visit>
void forNeighbours(int i, int width, int height, Visit&& visit) {
    // The coordinates are needed to keep a neighbour from wrapping into the next row. In a picture
    // 5 wide, pixel 7 is x 2, y 1 and has neighbours 6, 8, 2 and, if there is a third row, 12.
    const int y = i / width;
    const int x = i - y * width;
    if (x > 0)
        visit(i - 1);
    if (x < width - 1)
        visit(i + 1);
    if (y > 0)
        visit(i - width);
    if (y < height - 1)
        visit(i + width);
}

}  // namespace

BackgroundColour estimateBackground(const QImage& image) {
    Q_ASSERT(image.format() == QImage::Format_RGBA8888);
    const int width = image.width();
    const int height = image.height();
    // The clamp needs a length of at least 1. In a picture 3 wide, left becomes 2 and right 0; the
    // swap does no harm, since the samples are sorted anyway.
    const auto inset = [](int from, int length) { return std::clamp(from, 0, length - 1); };
    const int left = inset(kSampleInset, width);
    const int right = inset(width - 1 - kSampleInset, width);
    const int top = inset(kSampleInset, height);
    const int bottom = inset(height - 1 - kSampleInset, height);
    const uchar* samples[4] = {
        image.constScanLine(top) + left * 4, image.constScanLine(top) + right * 4,
        image.constScanLine(bottom) + left * 4, image.constScanLine(bottom) + right * 4};
    BackgroundColour background{};
    for (int c = 0; c < 4; ++c) {
        std::array<int, 4> values{};
        for (int s = 0; s < 4; ++s)
            values[s] = samples[s][c];
        // Each channel is sorted by itself, so the result may mix corners. Values 10, 250, 12 and
        // 13 sort to 10, 12, 13, 250 and give 12.5.
        std::sort(values.begin(), values.end());
        background[c] = (values[1] + values[2]) / 2.0;
    }
    return background;
}

bool isColourfulBackground(const BackgroundColour& background) {
    const auto [lowest, highest] = std::minmax_element(background.begin(), background.begin() + 3);
    // A spread of exactly 150 is not colourful. The clear test matters because a transparent
    // background may still carry a strong colour in its bytes.
    return !isClear(background) && *highest - *lowest > kColourfulSpread;
}

void clearBorderBackground(QImage& image, const BackgroundColour& background, int tolerance) {
    const int width = image.width();
    const int height = image.height();
    uchar* rgba = pixels(image);
    // Marked when put on the stack, so no pixel is looked at twice.
    std::vector<std::uint8_t> seen(static_cast<size_t>(width) * height, 0);
    // An explicit stack: a recursive fill would overflow on a picture full of background.
    std::vector<int> stack;
    // Each pixel is pushed at most once, so this reserve is enough for the whole fill.
    stack.reserve(static_cast<size_t>(width) * height);
    const auto push = [&](int i) {
        if (!seen[i]) {
            seen[i] = 1;
            stack.push_back(i);
        }
    };
    // Seeds the fill with the whole frame, not just the corners, so background cut off by a
    // character touching an edge is reached too. Corners come up twice and are dropped by `seen`.
    for (int x = 0; x < width; ++x) {
        push(x);
        push((height - 1) * width + x);
    }
    for (int y = 0; y < height; ++y) {
        push(y * width);
        push(y * width + width - 1);
    }
    const bool byColour = !isClear(background);
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        uchar* pixel = rgba + 4 * static_cast<size_t>(i);
        // A pixel that is neither faint nor background-coloured stops the fill: it stays and its
        // neighbours are not visited from it. Alpha 19 is cleared whatever its colour; alpha 20
        // needs a colour match.
        if (pixel[kAlpha] >= kTransparentBelow &&
            !(byColour && withinTolerance(pixel, background, tolerance)))
            continue;
        pixel[kAlpha] = 0;
        forNeighbours(i, width, height, push);
    }
}

// Does not ask whether the background is clear, so the caller must use it only where the
// background's colour means something, as isColourfulBackground ensures.
void clearBackgroundEverywhere(QImage& image, const BackgroundColour& background, int tolerance) {
    uchar* rgba = pixels(image);
    const size_t count = static_cast<size_t>(image.width()) * image.height();
    for (size_t i = 0; i < count; ++i) {
        uchar* pixel = rgba + 4 * i;
        if (pixel[kAlpha] > 0 && withinTolerance(pixel, background, tolerance))
            pixel[kAlpha] = 0;
    }
}

void removeSmallComponents(QImage& image) {
    const int width = image.width();
    const int height = image.height();
    uchar* rgba = pixels(image);
    const int count = width * height;
    // Blob number of every visible pixel, -1 for the rest.
    std::vector<int> blobOf(count, -1);
    std::vector<int> sizes;
    std::vector<int> stack;
    for (int start = 0; start < count; ++start) {
        if (rgba[4 * start + kAlpha] == 0 || blobOf[start] >= 0)
            continue;
        const int blob = static_cast<int>(sizes.size());
        int size = 0;
        // Numbered when pushed, not when popped, so a pixel reachable from several sides is
        // counted once.
        blobOf[start] = blob;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            forNeighbours(i, width, height, [&](int next) {
                if (rgba[4 * next + kAlpha] > 0 && blobOf[next] < 0) {
                    blobOf[next] = blob;
                    stack.push_back(next);
                }
            });
        }
        sizes.push_back(size);
    }
    // Without a visible pixel there is no largest blob, and max_element would return the end,
    // which must not be read.
    if (sizes.empty())
        return;
    // With a largest blob of 5000 pixels the threshold is 50: a blob of 49 goes and one of 50
    // stays. The largest one always stays.
    const double threshold = *std::max_element(sizes.begin(), sizes.end()) * kSpeckShare;
    for (int i = 0; i < count; ++i) {
        if (blobOf[i] >= 0 && sizes[blobOf[i]] < threshold)
            rgba[4 * i + kAlpha] = 0;
    }
}

void removeColourSpill(QImage& image, const BackgroundColour& background) {
    const int width = image.width();
    const int height = image.height();
    uchar* rgba = pixels(image);
    const int count = width * height;
    // The background's strongest channel (the first of equals) and the other two.
    int dominant = 0;
    for (int c = 1; c < 3; ++c) {
        if (background[c] > background[dominant])
            dominant = c;
    }
    // The two remaining channels: a green background (1) gives 0 and 2, red (0) gives 1 and 2,
    // blue (2) gives 0 and 1.
    const int sideA = dominant == 0 ? 1 : 0;
    const int sideB = dominant == 2 ? 1 : 2;
    const auto lowerToSides = [&](uchar* pixel, int margin) {
        const uchar side = std::max(pixel[sideA], pixel[sideB]);
        // For a green background, (60, 180, 90) becomes (60, 90, 90) with either margin. With
        // green at 125 it changes only at margin 0, as 125 is not above 90 + 40.
        if (pixel[dominant] > side + margin)
            pixel[dominant] = side;
    };

    std::vector<std::uint8_t> mask(count);
    for (int i = 0; i < count; ++i)
        mask[i] = rgba[4 * i + kAlpha] == 0;
    std::vector<int> ring;
    for (int pass = 0; pass < kSpillRings; ++pass) {
        // Each pass treats the ring next to the mask as it stood before the pass.
        ring.clear();
        for (int i = 0; i < count; ++i) {
            if (mask[i])
                continue;
            bool edge = false;
            // Only neighbours inside the picture are looked at, so the picture's own border does
            // not count as an edge.
            forNeighbours(i, width, height, [&](int next) { edge = edge || mask[next]; });
            if (edge)
                ring.push_back(i);
        }
        for (const int i : ring) {
            lowerToSides(rgba + 4 * i, 0);
            // Joining the mask makes the next pass treat the pixels one step further in. Doing
            // this during the scan above would let one pass run on through the character.
            mask[i] = 1;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (rgba[4 * i + kAlpha] > 0)
            lowerToSides(rgba + 4 * i, kSpillMargin);
    }
}

std::optional<QRect> alphaBounds(const QImage& image) {
    const QImage::Format format = image.format();
    const bool bytes =
        format == QImage::Format_RGBA8888 || format == QImage::Format_RGBA8888_Premultiplied;
    Q_ASSERT(bytes || format == QImage::Format_ARGB32 ||
             format == QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const auto visible = [bytes](const uchar* line, int x) {
        return (bytes ? line[4 * x + kAlpha] : qAlpha(reinterpret_cast<const QRgb*>(line)[x])) > 0;
    };
    // Start values beyond either end, so the first row with a visible pixel replaces them; a top
    // still at -1 means there was none.
    int left = width;
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        int first = 0;
        while (first < width && !visible(line, first))
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        // Needs no lower bound: the row has a visible pixel at `first`, where the search stops at
        // the latest.
        while (!visible(line, last))
            --last;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0)
        return std::nullopt;
    // Both corners are inclusive: left 3 and right 7 make a width of 5.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
