#include "mascot_scale.h"

#include "placement/pixel_rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// Device pixels per art pixel at 100 %, factor 1 and ratio 1.
constexpr double kBaseScale = 2;
// Closer than this to a whole number, crisp art takes the whole number.
constexpr double kWholeSnap = 0.15;

}  // namespace

double stageSizeFactor(QStringView species) {
    return species == u"umbrel" ? 1.25 : 1.0;
}

double snapCrispScale(double wanted) {
    const double whole = roundHalfUp(wanted);
    const double snapped =
        std::abs(wanted - whole) < kWholeSnap ? whole : roundHalfUp(wanted * 4) / 4.0;
    return std::max(1.0, snapped);
}

MascotScale mascotScale(double factor, double sizePercent, double ratio, int frameSize,
                        int pixelSize) {
    const int p = std::max(1, pixelSize);
    const double perArtPixel = kBaseScale * factor * sizePercent / 100;
    const double wanted = perArtPixel * ratio;
    const double device = p > 1 ? wanted : snapCrispScale(wanted);
    // Unsnapped, the ratio cancels out; dividing it out again would leave rounding noise that
    // makes the same size look different on another display.
    const double layout = p > 1 ? perArtPixel / p : device / ratio / p;
    return {device / p, layout, frameSize * layout};
}

QRectF hitBoxRect(const QRect& bounds, double layoutScale) {
    return {bounds.x() * layoutScale, bounds.y() * layoutScale, bounds.width() * layoutScale,
            bounds.height() * layoutScale};
}
