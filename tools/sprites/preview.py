"""Enlarged views of the drawn frames, for looking at the art while working on it."""
import os

import animate
import pngio

BACKGROUNDS = {"light": (226, 232, 240), "dark": (40, 44, 52)}
BOX = (255, 64, 160)


def tightness(frames, clip):
    """How much of the hit box the frames leave unused on each side, in art pixels."""
    pts = [p for anim, seq in frames.items() if anim != "evolve" for f in seq for p in f]
    xs = [x for x, _ in pts]
    ys = [y for _, y in pts]
    x0, y0, x1, y1 = clip
    return (f"free left {min(xs) - x0}, right {x1 - 1 - max(xs)}, "
            f"top {min(ys) - y0}, bottom {y1 - 1 - max(ys)} art px")


def _flatten(frame, x0, y0, w, h, background, box=None):
    rows = [[background + (255,)] * w for _ in range(h)]
    if box:
        bx0, by0, bx1, by1 = box
        for x in range(bx0, bx1):
            for y in (by0 - 1, by1):
                if 0 <= x - x0 < w and 0 <= y - y0 < h:
                    rows[y - y0][x - x0] = BOX + (255,)
        for y in range(by0, by1):
            for x in (bx0 - 1, bx1):
                if 0 <= x - x0 < w and 0 <= y - y0 < h:
                    rows[y - y0][x - x0] = BOX + (255,)
    for (x, y), (r, g, b, a) in frame.items():
        if 0 <= x - x0 < w and 0 <= y - y0 < h:
            br, bg, bb, _ = rows[y - y0][x - x0]
            k = a / 255
            rows[y - y0][x - x0] = (round(r * k + br * (1 - k)), round(g * k + bg * (1 - k)),
                                    round(b * k + bb * (1 - k)), 255)
    return rows


def write_views(folder, key, frames, size, clip):
    os.makedirs(folder, exist_ok=True)
    for name, background in BACKGROUNDS.items():
        sheet = {}
        for anim, seq in frames.items():
            row = animate.ANIMATIONS[anim][0]
            for col, frame in enumerate(seq):
                sheet.update({(x + col * size, y + row * size): c for (x, y), c in frame.items()})
        rows = _flatten(sheet, 0, 0, 8 * size, 4 * size, background)
        with open(os.path.join(folder, f"{key}-sheet-{name}.png"), "wb") as f:
            f.write(pngio.encode_png(rows, 2))
    for anim, seq in frames.items():
        strip = {}
        for col, frame in enumerate(seq):
            strip.update({(x + col * size, y): c for (x, y), c in frame.items()})
        rows = _flatten(strip, 0, 0, len(seq) * size, size, BACKGROUNDS["light"])
        with open(os.path.join(folder, f"{key}-{anim}.png"), "wb") as f:
            f.write(pngio.encode_png(rows, 3 if size <= 64 else 2))
    rows = _flatten(frames["idle"][0], 0, 0, size, size, BACKGROUNDS["light"], clip)
    with open(os.path.join(folder, f"{key}-frame.png"), "wb") as f:
        f.write(pngio.encode_png(rows, 8 if size <= 64 else 6))


def write_family(folder, frames_by_key, sizes):
    """Every stage side by side at its on-screen size, resting on a common floor line."""
    height = max(sizes.values())
    for name, background in BACKGROUNDS.items():
        merged = {}
        left = 0
        for key, frames in frames_by_key.items():
            top = height - sizes[key]
            for anim_row, anim in enumerate(("idle", "talk", "focus")):
                for (x, y), c in frames[anim][0].items():
                    merged[(left + x, anim_row * height + top + y)] = c
            left += sizes[key]
        rows = _flatten(merged, 0, 0, left, 3 * height, background)
        with open(os.path.join(folder, f"family-{name}.png"), "wb") as f:
            f.write(pngio.encode_png(rows, 2))
