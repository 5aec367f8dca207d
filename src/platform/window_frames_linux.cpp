#include "window_frames.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// In place of a pixmap: the server refused the frame, and it is not sent again until the frames
// are replaced. No resource id has its top bits set.
constexpr xcb_pixmap_t kRefused = ~xcb_pixmap_t(0);

// The toolkit's own connection: the frames' requests then reach the server in order with its
// painting of the same window.
xcb_connection_t* toolkitConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether a window of `depth` and `visualId` takes our words as they are: 32 bits a pixel in the
// machine's byte order, red, green and blue in the usual bytes. Anything else the caller paints.
bool takesOurPixels(xcb_connection_t* c, std::uint8_t depth, xcb_visualid_t visualId) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto ourOrder = std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                     : XCB_IMAGE_ORDER_MSB_FIRST;
    if ((depth != 24 && depth != 32) || setup->image_byte_order != ourOrder)
        return false;
    bool wordPixels = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth)
            wordPixels = formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    }
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t& v = *visuals.data;
                if (v.visual_id == visualId)
                    return wordPixels && v._class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.red_mask == 0xff0000 && v.green_mask == 0xff00 &&
                           v.blue_mask == 0xff;
            }
        }
    }
    return false;
}

// Tells when the server asks for some of one window to be drawn again.
class ExposeWatch final : public QAbstractNativeEventFilter {
public:
    ExposeWatch(xcb_window_t window, std::function<void()> exposed)
        : m_window(window), m_exposed(std::move(exposed)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !m_exposed)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_EXPOSE &&
            reinterpret_cast<const xcb_expose_event_t*>(event)->window == m_window)
            m_exposed();
        return false;  // the toolkit still answers it
    }

private:
    xcb_window_t m_window;
    std::function<void()> m_exposed;
};

}  // namespace

struct WindowFrames::Impl {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    std::uint8_t depth = 0;
    xcb_gcontext_t gc = 0;
    std::vector<xcb_pixmap_t> pixmaps;  // by frame; 0: not kept yet, or kRefused
    ExposeWatch watch;
    bool checked = false;
    bool usable = false;

    Impl(xcb_window_t w, std::function<void()> exposed)
        : c(toolkitConnection()), window(w), watch(w, std::move(exposed)) {}

    // Once, at the first frame: the window's depth and visual decide whether frames can be kept.
    bool ready() {
        if (checked)
            return usable;
        checked = true;
        if (!c || !window)
            return false;
        const auto geometry = xcb_get_geometry(c, window);
        const auto attributes = xcb_get_window_attributes(c, window);
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, geometry, nullptr);
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, attributes, nullptr);
        if (g && a && takesOurPixels(c, g->depth, a->visual)) {
            depth = g->depth;
            gc = xcb_generate_id(c);
            // Copies between drawables of one depth never leave parts undrawn: no events back.
            const std::uint32_t noExposures = 0;
            xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
            usable = true;
        }
        std::free(g);
        std::free(a);
        return usable;
    }

    // Sends a whole frame to a new pixmap, in as few requests as the server takes; kRefused when
    // the server refused it.
    xcb_pixmap_t keep(const Image& image) {
        const xcb_pixmap_t pixmap = xcb_generate_id(c);
        std::vector<xcb_void_cookie_t> sent{xcb_create_pixmap_checked(
            c, depth, pixmap, window, static_cast<std::uint16_t>(image.width),
            static_cast<std::uint16_t>(image.height))};
        const std::uint32_t stride = static_cast<std::uint32_t>(image.width) * 4;
        const std::uint64_t room =
            std::uint64_t(xcb_get_maximum_request_length(c)) * 4 - sizeof(xcb_put_image_request_t);
        // Rows sent as they lie in memory when they are packed, else one request a row.
        const int rowsPerPut =
            image.bytesPerLine == int(stride)
                ? int(std::clamp<std::uint64_t>(room / stride, 1, std::uint64_t(image.height)))
                : 1;
        for (int y = 0; y < image.height; y += rowsPerPut) {
            const int rows = std::min(rowsPerPut, image.height - y);
            sent.push_back(xcb_put_image_checked(
                c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<std::uint16_t>(image.width),
                static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(y), 0, depth,
                stride * static_cast<std::uint32_t>(rows),
                image.bits + std::ptrdiff_t(y) * image.bytesPerLine));
        }
        bool refused = false;
        for (const xcb_void_cookie_t cookie : sent) {
            if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
                refused = true;
                std::free(error);
            }
        }
        if (refused) {
            xcb_free_pixmap(c, pixmap);
            return kRefused;
        }
        return pixmap;
    }

    void freePixmaps() {
        for (const xcb_pixmap_t pixmap : pixmaps) {
            if (pixmap && pixmap != kRefused)
                xcb_free_pixmap(c, pixmap);
        }
        pixmaps.clear();
    }
};

WindowFrames::WindowFrames(std::uintptr_t window, std::function<void()> beforeExposed)
    : m_impl(std::make_unique<Impl>(static_cast<xcb_window_t>(window), std::move(beforeExposed))) {
    if (m_impl->c)
        QCoreApplication::instance()->installNativeEventFilter(&m_impl->watch);
}

WindowFrames::~WindowFrames() {
    Impl& d = *m_impl;
    // After the application, its connection is gone and the server let everything go with it.
    if (!d.c || !qGuiApp)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(&d.watch);
    d.freePixmaps();
    if (d.gc)
        xcb_free_gc(d.c, d.gc);
    xcb_flush(d.c);
}

bool WindowFrames::show(int index, const Image& image, Rect source, int x, int y) {
    Impl& d = *m_impl;
    // The protocol's sizes are 16 bits wide.
    const auto fits = [](int extent) { return extent > 0 && extent <= 0xffff; };
    if (index < 0 || !image.bits || !fits(image.width) || !fits(image.height) || !d.ready())
        return false;
    if (d.pixmaps.size() <= std::size_t(index))
        d.pixmaps.resize(std::size_t(index) + 1, 0);
    xcb_pixmap_t& pixmap = d.pixmaps[std::size_t(index)];
    if (!pixmap)
        pixmap = d.keep(image);
    if (pixmap == kRefused)
        return false;
    xcb_copy_area(d.c, pixmap, d.window, d.gc,
                  static_cast<std::int16_t>(source.x), static_cast<std::int16_t>(source.y),
                  static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                  static_cast<std::uint16_t>(source.width),
                  static_cast<std::uint16_t>(source.height));
    xcb_flush(d.c);
    return true;
}

void WindowFrames::clear() {
    Impl& d = *m_impl;
    if (!d.c)
        return;
    d.freePixmaps();
    xcb_flush(d.c);
}

}  // namespace platform
