"""Animation timing shared by every stage: which pose each frame shows, and the evolve glow.

A character module only knows how to draw one pose; everything that moves in time is here.
"""
import math
from dataclasses import dataclass

from raster import Canvas, NEIGHBOURS4, parse_map
from art import common

# name: (row, frames, fps, loop) - the manifest repeats these values.
ANIMATIONS = {
    "idle": (0, 8, 6, True),
    "focus": (1, 4, 3, True),
    "talk": (2, 4, 8, True),
    "evolve": (3, 8, 10, False),
}
COLUMNS = 8
ROWS = 4


@dataclass(frozen=True)
class Pose:
    anim: str
    frame: int
    lift: int = 0          # art pixels the body floats above its resting place
    eyes: str = "open"     # open, half, closed (blink) or calm (closed in concentration)
    mouth: str = "rest"    # rest, open or wide
    focus: int = -1        # pulse step of the concentration mark, -1 when not focusing
    sway: int = 0          # -1, 0 or 1: tails, tufts and leaves lag behind the body
    twinkle: int = 0       # phase of the small sparks around the body
    glow: float = 0.0      # evolve: 0 is normal colours, 1 is a white silhouette


def poses(anim):
    frames = ANIMATIONS[anim][1]
    out = []
    for i in range(frames):
        if anim == "idle":
            lift = round(1 - math.cos(2 * math.pi * i / frames))
            sway = round(math.sin(2 * math.pi * (i - 1) / frames))
            eyes = {5: "closed", 6: "half"}.get(i, "open")
            out.append(Pose(anim, i, lift=lift, eyes=eyes, sway=sway, twinkle=i % 4))
        elif anim == "focus":
            out.append(Pose(anim, i, lift=1, eyes="calm", focus=i, twinkle=i % 4))
        elif anim == "talk":
            mouth = ("rest", "open", "wide", "open")[i]
            out.append(Pose(anim, i, lift=(0, 1, 1, 0)[i], mouth=mouth, sway=(0, 1, 0, -1)[i],
                            twinkle=i % 4))
        else:
            out.append(Pose(anim, i, lift=min(2, i // 2), eyes="open" if i < 4 else "calm",
                            mouth="open" if i >= 2 else "rest", twinkle=i % 4,
                            glow=i / (frames - 1)))
    return out


def render(character, palette, pose, clip):
    """One frame as {(x, y): (r, g, b, a)} in art pixels; `clip` is the inner bounds rectangle
    (x0, y0, x1, y1), exclusive at the end, that decorations such as the glow may not leave."""
    cv = Canvas(palette)
    cv.dy = -pose.lift
    character.draw(cv, pose)
    frame = {p: palette.rgba(k) for p, k in cv.px.items()}
    if pose.glow > 0:
        frame = _glow(frame, pose, clip)
    return frame


def _glow(frame, pose, clip):
    """The body brightens towards white, a golden halo swells round it and sparkles gather;
    the last frame is a plain white silhouette in a white halo."""
    t = pose.glow
    white = (255, 255, 255)
    # Warm light first, pure white at the end, so it reads as glowing rather than fading.
    light = (255, round(232 + 23 * t * t), round(140 + 115 * t * t))
    out = {}
    for p, (r, g, b, a) in frame.items():
        dark = r + g + b < 240  # outlines and pupils hold the shape until late
        k = 1.0 if t >= 1 else (t * t if dark else t * 0.85)
        out[p] = tuple(round(c + (w - c) * k) for c, w in zip((r, g, b), light)) + (a,)
    x0, y0, x1, y1 = clip
    tint = white if t >= 1 else (255, 226, 120)
    body = set(out)
    ring = set(body)
    for strength in (1.0, 0.55, 0.3)[:1 + int(t * 2.9)]:
        ring = {(x + a, y + b) for x, y in ring for a, b in NEIGHBOURS4} - body - set(out)
        alpha = round(255 * strength)
        for x, y in ring:
            if x0 <= x < x1 and y0 <= y < y1:
                out[(x, y)] = tint + (alpha,)
        ring |= body
    xs = [x for x, _ in frame]
    ys = [y for _, y in frame]
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    # Sparkles appear one by one at fixed spots around the body.
    spots = [(0.08, 0.25), (0.95, 0.35), (0.15, 0.7), (0.85, 0.8), (0.5, 0.05), (0.02, 0.5)]
    for fx, fy in spots[:int(t * 7)]:
        cx = round(left + (right - left) * fx)
        cy = round(top + (bottom - top) * fy)
        for i, j, _ in parse_map(common.GLINT):
            x, y = cx + i - 1, cy + j - 1
            if x0 <= x < x1 and y0 <= y < y1:
                out[(x, y)] = white + (255,)
    return out


def compose(frames_by_anim, size):
    """Places frames on the 8 x 4 grid: row = animation row, column = frame index."""
    cells = {}
    for anim, frames in frames_by_anim.items():
        row = ANIMATIONS[anim][0]
        for col, frame in enumerate(frames):
            cells[(col, row)] = frame
    rows = [[None] * (COLUMNS * size) for _ in range(ROWS * size)]
    for (col, row), frame in cells.items():
        for (x, y), rgba in frame.items():
            rows[row * size + y][col * size + x] = rgba
    return rows
