/*
 * Reads WebP headers and decodes still pictures with libwebp. The header check needs only the
 * first bytes of a file, while decoding needs all of it and writes its pixels straight into the
 * returned QImage.
 */
#include "webp_scaled_reader.h"

#include <webp/decode.h>

std::optional<WebpLayout> readWebpLayout(const QByteArray& data) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(reinterpret_cast<const uint8_t*>(data.constData()),
                        static_cast<size_t>(data.size()), &features) != VP8_STATUS_OK)
        return std::nullopt;
    // Format 2 is lossless; 1 lossy, 0 mixed (in an animation).
    return WebpLayout{{features.width, features.height}, features.format == 2,
                      features.has_animation != 0};
}

QImage decodeWebpAt(const QByteArray& data, QSize size) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return {};
    // This format stores bytes in the order R, G, B, A on every platform, which is the order
    // MODE_RGBA writes.
    QImage image(size, QImage::Format_RGBA8888);
    if (image.isNull())
        return {};
    config.options.use_scaling = 1;
    config.options.scaled_width = size.width();
    config.options.scaled_height = size.height();
    // The pixels land in the image itself: nothing of the picture's own size is allocated.
    config.output.colorspace = MODE_RGBA;
    // libwebp must not allocate or free the output: the QImage owns it and has to outlive the
    // decode.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = static_cast<int>(image.bytesPerLine());
    config.output.u.RGBA.size = static_cast<size_t>(image.sizeInBytes());
    const VP8StatusCode status = WebPDecode(reinterpret_cast<const uint8_t*>(data.constData()),
                                            static_cast<size_t>(data.size()), &config);
    // Releases only memory libwebp allocated itself; the external pixels stay with the image.
    WebPFreeDecBuffer(&config.output);
    return status == VP8_STATUS_OK ? image : QImage();
}
