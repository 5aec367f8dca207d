"""Robledo: a sturdy oak guardian - a bark body with a heartwood face, a leafy crown, branch
arms ending in leaf clumps, root feet and a glowing spark knot on the chest.

Drawn on a 96 x 96 art grid, symmetric about column 51, resting on row 92.
"""
from raster import ellipse, polygon, rotate, stroke, tube
from art import common

BROW = """
ddddd.
.....d
"""
MOUTH = {
    "rest": """
K.......K
.KK...KK.
...KKK...
""",
    "open": """
..KKKKK..
.KMMMMMK.
.KMMMMMK.
..KKKKK..
""",
    "wide": """
.KKKKKKK.
KMMMMMMMK
KMMMMMMMK
KMMpppMMK
.KKpppKK.
...KKK...
""",
}
ACORN = """
...K...
..KtK..
.KKKKK.
KTtTttK
KtdtddK
.KBbbK.
.KBbnK.
.KbbnK.
..KnK..
...K...
"""
KNOT = """
..KKK..
.KYyyK.
KYWyyuK
KyyyuuK
.KyuuK.
..KKK..
"""
VEIN = """
v...v
.v.v.
..v..
"""
SHINE = """
.GG
GG.
"""
GRAIN = [(34, 66, 5), (38, 74, 6), (66, 64, 6), (62, 74, 5), (45, 79, 4), (58, 80, 4),
         (36, 56, 3), (68, 55, 3)]

AXIS = 51.5


def side(fn):
    return fn(-1) | fn(1)


def at(s, dx, y):
    return (AXIS + s * dx, y)


PUFFS = [(-8, 14, 9), (8, 14, 9), (0, 18, 11), (-19, 20, 9), (19, 20, 9),
         (-29, 28, 8), (29, 28, 8), (-12, 25, 10), (12, 25, 10), (-22, 34, 8.5),
         (22, 34, 8.5), (0, 31, 11), (-11, 37, 8), (11, 37, 8)]


def crown(sway):
    """The leafy crown as (centre x, centre y, puff) from back to front; the outer puffs
    rustle with the sway."""
    w = sway * 0.5
    out = []
    for dx, y, r in PUFFS:
        cx = AXIS + dx + (w if abs(dx) > 25 else 0)
        out.append((cx, y, r, ellipse(cx, y, r, r * 0.9)))
    return out


def lobes(sway):
    """Single leaves poking out of the crown's edge so it reads as foliage, not a cloud."""
    w = sway * 0.5
    tips = [(-11, 9, -30), (11, 9, 30), (-22, 14, -50), (22, 14, 50), (-34, 24, -75),
            (34, 24, 75), (0, 9.5, 0), (-31, 36, -120), (31, 36, 120)]
    out = set()
    for dx, y, angle in tips:
        shake = w if abs(dx) > 25 else 0
        leaf = polygon(rotate([(0, 2.5), (-2.6, 0), (0, -4.5), (2.6, 0)], 0, 0, angle))
        out |= {(x + round(AXIS + dx + shake - 0.5), yy + round(y)) for x, yy in leaf}
    return out


def draw(cv, pose):
    puffs = crown(pose.sway)
    leaves = set().union(*(puff for *_, puff in puffs))
    body = ellipse(AXIS, 63.5, 22, 26) | ellipse(AXIS, 78.5, 24, 12)
    feet = side(lambda s: ellipse(*at(s, 13, 87.5), 9, 4.5))
    toes = side(lambda s: ellipse(*at(s, 21, 89), 4, 3))
    arms = side(lambda s: tube([at(s, 18, 56), at(s, 28, 62), at(s, 32, 71)], [9, 7, 6]))
    hands = side(lambda s: ellipse(*at(s, 33, 74), 6.5, 6))
    face = ellipse(AXIS, 53.5, 15, 11)
    moss = side(lambda s: ellipse(*at(s, 15, 43), 7, 4))

    cv.shade(arms, "bark", shadow=(2, 2), rim=(1, 1))
    cv.shade(hands, "leaf", shadow=(2, 2), rim=(1, 1))
    cv.shade(feet | toes, "bark", shadow=(2, 2), rim=(1, 1))
    cv.cast(body, 0, 1)
    cv.shade(body, "bark", shadow=(4, 3), rim=(1, 1))
    cv.line_around(body, "d")
    cv.shade(face, "cream", shadow=(2, 2), rim=(1, 1))
    cv.line_around(face, "d")
    for x, y, h in GRAIN:
        cv.fill(stroke([(x, y), (x, y + h)], 1), "d")
    cv.shade(moss, "leaf", shadow=(1, 2))
    cv.shade(lobes(pose.sway), "leaf", shadow=(1, 1), rim=(1, 1))
    cv.cast(leaves, 1, 2)
    for cx, cy, r, puff in puffs:
        cv.shade(puff, "leaf", shadow=(2, 3), rim=(1, 1))
        cv.line_around(puff, "v")
        cv.stamp(VEIN, round(cx + r * 0.1) - 2, round(cy + r * 0.2))
        cv.stamp(SHINE, round(cx - r * 0.5), round(cy - r * 0.45))
    cv.outline()
    for x, y in ((27, 40), (70, 43)):
        cv.stamp(ACORN, x, y)

    eye = common.LARGE_EYES[pose.eyes]
    cv.stamp(eye, 41, 49)
    cv.stamp(eye, 55, 49)
    cv.stamp(BROW, 40, 46)
    cv.stamp(BROW, 57, 46, flip=True)
    cv.stamp("ppp", 38, 58)
    cv.stamp("ppp", 63, 58)
    cv.stamp(MOUTH[pose.mouth], 47, 59)
    cv.stamp(KNOT, 48, 70)

    common.marks(cv, pose, focus=(23, 13, 1.3), twinkles=[(86, 12)])
