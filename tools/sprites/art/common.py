"""Pixel maps the whole family shares: sparks, twinkles and the focus mark.

Keys are the palette keys of palette.txt; '.' is transparent.
"""
import math

from raster import ellipse, grow, map_size, polygon

# Twinkles that float around a character, dim to bright.
TWINKLE = [
    """
    .K.
    KuK
    .K.
    """,
    """
    ..K..
    .KyK.
    KyWyK
    .KyK.
    ..K..
    """,
]

# Sparkles that gather while a character evolves.
GLINT = """
.W.
WWW
.W.
"""

def marks(cv, pose, focus, twinkles):
    """What floats around a character without bobbing with it: the focus star at
    focus = (x, y, scale) while concentrating, otherwise twinkles at the given centres that
    take turns to shine (none while evolving, nor when pose.twinkle is negative)."""
    cv.dy = 0
    if pose.focus >= 0:
        focus_mark(cv, *focus[:2], pose.focus, focus[2])
    elif pose.glow == 0 and pose.twinkle >= 0:
        for n, (x, y) in enumerate(twinkles):
            twinkle = TWINKLE[(pose.twinkle + n) % 2]
            cv.stamp(twinkle, *centred(twinkle, x, y))


def focus_mark(cv, cx, cy, level, scale=1.0):
    """The concentration spark over the head: a four-pointed star that grows over the first
    three focus frames and shrinks back on the fourth, with a white-hot centre."""
    reach = (3.5, 5, 6.5, 5)[level % 4] * scale
    waist = max(1.5, reach * 0.42)
    points = []
    for k in range(8):
        angle = math.pi / 4 * k - math.pi / 2
        r = reach if k % 2 == 0 else waist
        points.append((cx + 0.5 + r * math.cos(angle), cy + 0.5 + r * math.sin(angle)))
    star = polygon(points) | {(cx, cy)}
    cv.shade(star, "spark", shadow=(1, 1), rim=(1, 1))
    cv.fill(ellipse(cx + 0.5, cy + 0.5, waist * 0.9, waist * 0.9) | {(cx, cy)}, "W")
    cv.fill(grow(star) - star, "K")  # a full outline keeps it readable where it meets the head


def flame(cx, base, width, height, lean=0.0):
    """A tongue of flame: a round bottom of the given width narrowing along curved sides into
    a tip `height` above `base`, pushed sideways by `lean`."""
    r = width / 2
    tip = (cx + lean, base - height)

    def bezier(a, c, b, n=12):
        return [((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * c[0] + t * t * b[0],
                 (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * c[1] + t * t * b[1])
                for t in (i / n for i in range(n + 1))]

    left = bezier((cx - r, base - r), (cx - r * 0.9, base - height * 0.55), tip)
    right = bezier(tip, (cx + r * 1.1 + lean * 0.3, base - height * 0.5), (cx + r, base - r))
    return ellipse(cx, base - r, r, r) | polygon(left + right)


def centred(text, cx, cy):
    """Top-left corner that centres a map on (cx, cy)."""
    w, h = map_size(text)
    return cx - w // 2, cy - h // 2

# Eyes of the nocten and vortel, by pose: open, half-closed in a blink, closed in a blink, closed in calm focus.
LARGE_EYES = {
    "open": """
..KKK..
.KWWKKK
KKWWKKK
KKKKKKK
KKKKKWK
KjjjjKK
.KjjjK.
..KKK..
""",
    "half": """
.......
.......
.......
.KKKKK.
KKKKKKK
KKKKKWK
KjjjjKK
..KKK..
""",
    "closed": """
.......
.......
.......
.......
.......
KKKKKKK
.......
.......
""",
    "calm": """
.......
.......
.......
.......
K.....K
.KK.KK.
...K...
.......
""",
}
