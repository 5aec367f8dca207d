#include "jpeg_layout.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>

#include <algorithm>

namespace {

constexpr int kChunk = 64 * 1024;
// One 8 × 8 block of 16-bit coefficients.
constexpr qint64 kBlockBytes = 64 * 2;

// The device's bytes one at a time, read in chunks.
class ByteStream {
public:
    explicit ByteStream(QIODevice& device) : m_device(device) {}

    // -1 at the end of the data.
    int next() {
        if (m_at == m_chunk.size()) {
            m_chunk = m_device.read(kChunk);
            m_at = 0;
            if (m_chunk.isEmpty())
                return -1;
        }
        return static_cast<quint8>(m_chunk[m_at++]);
    }

    // A big-endian 16-bit number; -1 at the end of the data.
    int next16() {
        const int high = next();
        const int low = next();
        return high < 0 || low < 0 ? -1 : high << 8 | low;
    }

private:
    QIODevice& m_device;
    QByteArray m_chunk;
    qsizetype m_at = 0;
};

struct Component {
    int horizontal = 1;
    int vertical = 1;
};

struct Frame {
    int width = 0;
    int height = 0;
    bool progressive = false;
    QList<Component> components;
};

bool isStartOfFrame(int marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<Frame> readFrame(const QByteArray& body, int marker) {
    if (body.size() < 6)
        return std::nullopt;
    const auto byte = [&body](qsizetype i) { return static_cast<quint8>(body[i]); };
    Frame frame;
    frame.height = byte(1) << 8 | byte(2);
    frame.width = byte(3) << 8 | byte(4);
    frame.progressive = (marker & 0x03) == 0x02;
    const int count = byte(5);
    if (count == 0 || body.size() < 6 + 3 * count)
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const int sampling = byte(6 + 3 * i + 1);
        const Component component{sampling >> 4, sampling & 0x0F};
        if (component.horizontal == 0 || component.vertical == 0)
            return std::nullopt;
        frame.components.append(component);
    }
    return frame;
}

qint64 divideUp(qint64 a, qint64 b) {
    return (a + b - 1) / b;
}

// Bytes of the buffer that holds every coefficient of `frame`.
qint64 coefficientBytes(const Frame& frame) {
    int widest = 1;
    int tallest = 1;
    for (const Component& c : frame.components) {
        widest = std::max(widest, c.horizontal);
        tallest = std::max(tallest, c.vertical);
    }
    qint64 bytes = 0;
    for (const Component& c : frame.components) {
        const qint64 across = divideUp(divideUp(qint64(frame.width) * c.horizontal, widest), 8);
        const qint64 down = divideUp(divideUp(qint64(frame.height) * c.vertical, tallest), 8);
        bytes += across * down * kBlockBytes;
    }
    return bytes;
}

// Skips entropy-coded data up to the next marker and returns that marker; -1 at the end of the
// data. Inside the data a 0xFF byte is followed by 0 (a stuffed byte) or a restart marker.
int skipEntropyData(ByteStream& stream) {
    int byte = stream.next();
    while (byte >= 0) {
        if (byte != 0xFF) {
            byte = stream.next();
            continue;
        }
        byte = stream.next();
        while (byte == 0xFF)
            byte = stream.next();
        if (byte > 0 && (byte < 0xD0 || byte > 0xD7))
            return byte;
        if (byte >= 0)
            byte = stream.next();
    }
    return -1;
}

}  // namespace

std::optional<JpegLayout> readJpegLayout(QIODevice& device) {
    ByteStream stream(device);
    if (stream.next() != 0xFF || stream.next() != 0xD8)
        return std::nullopt;

    JpegLayout layout;
    std::optional<Frame> frame;
    bool firstScan = true;
    int marker = -1;
    for (;;) {
        if (marker < 0) {
            int byte = stream.next();
            if (byte != 0xFF)
                return layout;  // out of data, or junk where a marker belongs
            while (byte == 0xFF)
                byte = stream.next();
            if (byte < 0)
                return layout;
            marker = byte;
        }
        if (marker == 0xD9) {
            layout.complete = true;
            return layout;
        }
        // Markers without a segment.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            marker = -1;
            continue;
        }
        const int length = stream.next16();
        if (length < 2)
            return layout;
        QByteArray body;
        body.reserve(length - 2);
        for (int i = 0; i < length - 2; ++i) {
            const int byte = stream.next();
            if (byte < 0)
                return layout;
            body.append(static_cast<char>(byte));
        }
        if (isStartOfFrame(marker)) {
            frame = readFrame(body, marker);
            if (!frame)
                return std::nullopt;
        }
        if (marker != 0xDA) {
            marker = -1;
            continue;
        }
        // A scan: a frame must come first. A picture whose first scan does not carry every
        // component is assembled from several scans, like a progressive one.
        if (!frame || body.isEmpty())
            return std::nullopt;
        const bool multiScan =
            frame->progressive || static_cast<quint8>(body[0]) < frame->components.size();
        if (firstScan && multiScan)
            layout.coefficientBytes = coefficientBytes(*frame);
        firstScan = false;
        marker = skipEntropyData(stream);
        if (marker < 0)
            return layout;
    }
}
