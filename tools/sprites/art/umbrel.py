"""Chispardo: a wild kitten whose tawny fur is dotted with sparks, tail tip aflame.

Drawn on a 64 x 64 art grid, head and body symmetric about column 33, resting on row 59.
"""
from raster import ellipse, polygon, tapered
from art import common

EYE = """
.KKK.
KWWKK
KWWKK
KKKKK
KKKWK
KjjjK
.KKK.
"""
EYE_HALF = """
.....
.....
.KKK.
KKKKK
KKKWK
KjjjK
.KKK.
"""
EYE_CLOSED = """
.....
.....
.....
.....
KKKKK
.....
.....
"""
EYE_CALM = """
.....
.....
.....
.....
K...K
.KKK.
.....
"""
NOSE = """
KpK
.K.
"""
MOUTH = {
    "rest": """
K.K.K
.K.K.
""",
    "open": """
.KKK.
KMMMK
.KKK.
""",
    "wide": """
.KKK.
KMMMK
KMpMK
.KKK.
""",
}
BOLT = """
..yu
.yu.
yyyu
.yu.
yu..
"""
SPOT = """
..Yu
.yu.
yyyu
.yu.
"""
STRIPES = """
n.........n
.n.......n.
.n.......n.
"""

AXIS = 33.5  # pixel-centre x of the symmetry axis


def ear(side):
    """Outer ear triangle and its pink inside; side is -1 (left) or 1 (right)."""
    def at(dx, y):
        return (AXIS + side * dx, y)
    outer = polygon([at(3, 16), at(13.5, 3.5), at(16.5, 20)])
    inner = polygon([at(7, 15.5), at(13, 8), at(14.5, 17)])
    return outer, inner


def mirrored(shape_at):
    return shape_at(-1) | shape_at(1)


def tail(sway):
    return tapered([(42, 56), (50, 55), (54.5, 50), (55, 43), (54 + sway, 37)], 7, 4.5)


def tail_flame(sway):
    """Outer flame and its hot yellow core at the tail tip."""
    s = sway
    outer = (common.flame(53.5, 41, 9, 18, 2 + s) | common.flame(50.5, 38, 4, 9, -2 + s)
             | common.flame(57, 38, 3.5, 8, 1 + s))
    core = common.flame(53.5, 40, 5, 11, 1 + s)
    return outer, core


def draw(cv, pose):
    head = ellipse(AXIS, 22.5, 15, 12) | ellipse(AXIS, 27.5, 17, 8)
    tufts = mirrored(lambda side: polygon([(AXIS + side * 14, 25), (AXIS + side * 19.5, 31),
                                           (AXIS + side * 13, 33)]))
    body = ellipse(AXIS, 46.5, 12, 11.5)
    haunches = mirrored(lambda side: ellipse(AXIS + side * 9, 52.5, 6.5, 6))
    legs = mirrored(lambda side: tapered([(AXIS + side * 4.5, 47), (AXIS + side * 4.5, 54)],
                                         5.5, 5))
    paws = mirrored(lambda side: ellipse(AXIS + side * 4.5, 56, 4, 2.5))
    belly = polygon([(AXIS - 6, 37), (AXIS + 6, 37), (AXIS + 5, 43), (AXIS + 3, 46.5),
                     (AXIS + 1.5, 44.5), (AXIS, 48), (AXIS - 1.5, 44.5), (AXIS - 3, 46.5),
                     (AXIS - 5, 43)])
    muzzle = ellipse(AXIS, 30.5, 6.5, 4)

    flame, core = tail_flame(pose.sway)
    cv.shade(tail(pose.sway), "fur", shadow=(1, 2), rim=(1, 1))
    cv.shade(flame, "ember", shadow=(1, 1), rim=(1, 1))
    cv.shade(core, "spark", shadow=(1, 1), rim=(1, 1))
    cv.shade(body | haunches, "fur", shadow=(3, 3), rim=(1, 1))
    cv.shade(belly, "cream", shadow=(1, 2))
    cv.shade(legs, "fur", shadow=(2, 1), rim=(1, 0))
    cv.line_around(legs, "n")
    cv.shade(paws, "cream", shadow=(1, 1))
    cv.line_around(paws)
    for side in (-1, 1):
        outer, inner = ear(side)
        cv.shade(outer, "fur", shadow=(1, 2), rim=(1, 1))
        cv.shade(inner, "blush", shadow=(1, 1))
    cv.cast(head, 0, 2)
    cv.shade(head | tufts, "fur", shadow=(2, 3), rim=(1, 1), spot=ellipse(25, 15.5, 3, 1.5))
    cv.shade(muzzle, "cream", shadow=(1, 2))
    cv.line_around(head | tufts, "n")
    cv.outline()

    cv.stamp(BOLT, 32, 11)
    cv.stamp(STRIPES, 28, 14)
    cv.stamp(SPOT, 21, 46)
    cv.stamp(SPOT, 42, 47)
    cv.stamp(SPOT, 52, 46)
    cv.stamp(SPOT, 18, 27)
    eye = {"open": EYE, "half": EYE_HALF, "closed": EYE_CLOSED, "calm": EYE_CALM}[pose.eyes]
    cv.stamp(eye, 24, 20)
    cv.stamp(eye, 38, 20)
    cv.stamp("pp", 21, 28)
    cv.stamp("pp", 45, 28)
    cv.stamp(NOSE, 32, 27)
    cv.stamp(MOUTH[pose.mouth], 31, 29)

    common.marks(cv, pose, focus=(33, 7, 0.85), twinkles=[(13, 12)])
