#!/usr/bin/env python3
"""Draws the five evolution sheets and the application icons from the art under art/.

    python3 tools/sprites/generate.py [--preview DIR]

Writes assets/sprites/<key>/sheet.png + sheet.json and assets/icons/icons-chispin/*.
With --preview it also writes enlarged views of every sheet to DIR for a visual check.
The output depends only on the art sources, so running it twice gives identical files.
"""
import argparse
import importlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import animate  # noqa: E402
import icons  # noqa: E402
import pngio  # noqa: E402
import preview  # noqa: E402
from raster import Palette  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
PIXEL = 4

# key, shown name, cell size in sheet pixels, hit box [x, y, w, h] in sheet pixels.
STAGES = [
    ("fantel", "Chispín", 256, (52, 12, 188, 236)),
    ("umbrel", "Chispardo", 256, (39, 4, 201, 237)),
    ("nocten", "Zorrama", 384, (20, 12, 348, 364)),
    ("vortel", "Robledo", 384, (44, 5, 324, 370)),
    ("colosel", "Cometón", 512, (106, 12, 390, 492)),
]


def art_clip(bounds):
    """The art pixels whose whole 4x4 block lies inside the hit box: (x0, y0, x1, y1)."""
    x, y, w, h = bounds
    return (-(-x // PIXEL), -(-y // PIXEL), (x + w) // PIXEL, (y + h) // PIXEL)


def render_stage(key, bounds, palette):
    """Every frame of every animation of one stage, keyed by animation name."""
    character = importlib.import_module("art." + key)
    clip = art_clip(bounds)
    return {anim: [animate.render(character, palette, pose, clip) for pose in animate.poses(anim)]
            for anim in animate.ANIMATIONS}


def problems(key, frames, clip):
    """Frames that leave the hit box; the sheet is not written while there are any."""
    x0, y0, x1, y1 = clip
    out = []
    for anim, seq in frames.items():
        for i, frame in enumerate(seq):
            outside = [p for p in frame if not (x0 <= p[0] < x1 and y0 <= p[1] < y1)]
            if outside:
                out.append(f"{key} {anim}[{i}]: pixels outside the hit box, e.g. "
                           f"{sorted(outside)[:5]} (allowed x {x0}..{x1 - 1}, y {y0}..{y1 - 1})")
    return out


def manifest(frame_size, bounds):
    return {
        "frameSize": frame_size,
        "pixelSize": PIXEL,
        "bounds": list(bounds),
        "animations": {name: {"row": row, "frames": n, "fps": fps, "loop": loop}
                       for name, (row, n, fps, loop) in animate.ANIMATIONS.items()},
    }


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", metavar="DIR", help="also write enlarged views here")
    parser.add_argument("--only", metavar="KEY", help="draw a single stage (quick iterations)")
    args = parser.parse_args()

    palette = Palette()
    failed = False
    drawn = {}
    for key, name, frame_size, bounds in STAGES:
        if args.only and key != args.only:
            continue
        frames = render_stage(key, bounds, palette)
        size = frame_size // PIXEL
        drawn[key] = frames
        if args.preview:
            preview.write_views(args.preview, key, frames, size, art_clip(bounds))
        errors = problems(key, frames, art_clip(bounds))
        if errors:
            print("\n".join(errors), file=sys.stderr)
            failed = True
            continue
        rows = animate.compose(frames, size)
        out = os.path.join(ROOT, "assets", "sprites", key)
        write(os.path.join(out, "sheet.png"), pngio.encode_png(rows, PIXEL))
        text = json.dumps(manifest(frame_size, bounds), indent=2, ensure_ascii=False) + "\n"
        write(os.path.join(out, "sheet.json"), text.encode("utf-8"))
        print(f"{key} ({name}): {preview.tightness(frames, art_clip(bounds))}")
        if key == "fantel":
            icons.write_all(os.path.join(ROOT, "assets", "icons", "icons-chispin"), palette,
                            write)
    if args.preview and len(drawn) > 1:
        preview.write_family(args.preview, drawn,
                             {key: size // PIXEL for key, _, size, _ in STAGES if key in drawn})
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
