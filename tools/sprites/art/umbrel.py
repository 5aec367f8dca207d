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
.y.
yYy
.u.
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
    return tapered([(42, 56), (50, 55), (54.5, 50), (55, 42), (54 + sway, 35)], 7, 4.5)


def tail_flame(sway):
    s = sway
    return (tapered([(54 + s, 37), (53.5 + s, 30), (55 + s, 23.5)], 7, 1)
            | tapered([(53 + s, 36), (50 + s, 31)], 4, 1))


def draw(cv, pose):
    head = ellipse(AXIS, 22.5, 15, 12) | ellipse(AXIS, 27.5, 17, 8)
    tufts = mirrored(lambda side: polygon([(AXIS + side * 14, 25), (AXIS + side * 19.5, 31),
                                           (AXIS + side * 13, 33)]))
    body = ellipse(AXIS, 46.5, 12, 11.5)
    haunches = mirrored(lambda side: ellipse(AXIS + side * 9, 52.5, 6.5, 6))
    legs = mirrored(lambda side: tapered([(AXIS + side * 4.5, 47), (AXIS + side * 4.5, 54)],
                                         5.5, 5))
    paws = mirrored(lambda side: ellipse(AXIS + side * 4.5, 56, 4, 2.5))
    belly = ellipse(AXIS, 43, 5, 5)
    muzzle = ellipse(AXIS, 30.5, 6.5, 4)

    cv.shade(tail(pose.sway), "fur", shadow=(1, 2), rim=(1, 1))
    cv.shade(tail_flame(pose.sway), "ember", shadow=(1, 1))
    cv.shade(tapered([(54 + pose.sway, 35), (54 + pose.sway, 29)], 3, 1), "spark",
             shadow=(0, 0))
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
    cv.stamp(SPOT, 22, 45)
    cv.stamp(SPOT, 43, 47)
    cv.stamp(SPOT, 53, 47)
    eye = {"open": EYE, "half": EYE_HALF, "closed": EYE_CLOSED, "calm": EYE_CALM}[pose.eyes]
    cv.stamp(eye, 24, 20)
    cv.stamp(eye, 38, 20)
    cv.stamp("pp", 21, 28)
    cv.stamp("pp", 45, 28)
    cv.stamp(NOSE, 32, 27)
    cv.stamp(MOUTH[pose.mouth], 31, 29)

    cv.dy = 0  # marks and twinkles hang in the air
    if pose.focus >= 0:
        mark = common.focus_spark(pose.focus)
        cv.stamp(mark, *common.centred(mark, 33, 6))
    elif pose.glow == 0:
        twinkle = common.TWINKLE[pose.twinkle % 2]
        cv.stamp(twinkle, *common.centred(twinkle, 13, 12))
