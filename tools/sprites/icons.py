"""The application icons: the large sizes show the fantel idle frame, the small ones are
pixel maps drawn for that size (art/icon.py), because shrinking the big art loses the face."""
import os

import animate
import pngio
from art import fantel, icon
from raster import map_size, parse_map


def _rows(pixels, size, palette_or_rgba):
    rows = [[None] * size for _ in range(size)]
    for (x, y), value in pixels.items():
        if 0 <= x < size and 0 <= y < size:
            rows[y][x] = palette_or_rgba(value)
    return rows


def _large(palette):
    """The resting character, centred in a 64 x 64 square."""
    frame = animate.render(fantel, palette, animate.Pose("icon", 0, twinkle=-1), None)
    xs = [x for x, _ in frame]
    ys = [y for _, y in frame]
    dx = (64 - (max(xs) - min(xs) + 1)) // 2 - min(xs)
    dy = (64 - (max(ys) - min(ys) + 1)) // 2 - min(ys)
    return _rows({(x + dx, y + dy): c for (x, y), c in frame.items()}, 64, lambda c: c)


def _map(text, palette):
    pixels = {(x, y): ch for x, y, ch in parse_map(text)}
    size, _ = map_size(text)
    return _rows(pixels, size, palette.rgba)


def write_all(folder, palette, write):
    large = _large(palette)
    small16 = _map(icon.ICON_16, palette)
    small32 = _rows(icon.draw_32(palette), 32, palette.rgba)
    write(os.path.join(folder, "32x32.png"), pngio.encode_png(small32))
    write(os.path.join(folder, "128x128.png"), pngio.encode_png(large, 2))
    write(os.path.join(folder, "128x128@2x.png"), pngio.encode_png(large, 4))
    entries = [(16, pngio.encode_png(small16)), (32, pngio.encode_png(small32)),
               (48, pngio.encode_png(small16, 3)), (256, pngio.encode_png(large, 4))]
    write(os.path.join(folder, "icon.ico"), pngio.encode_ico(entries))
