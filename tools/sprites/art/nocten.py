"""Zorrama: a sitting fox whose ears and bushy tail sprout little leafy branches.

Drawn on a 96 x 96 art grid; head and body symmetric about column 40, tail sweeping up on the
right, resting on row 93.
"""
from raster import ellipse, polygon, stroke, tapered, tube
from art import common

NOSE = """
KKKKK
KkKkK
.KKK.
"""
MOUTH = {
    "rest": """
...K...
.K.K.K.
..K.K..
""",
    "open": """
...K...
.KKKKK.
KMMMMMK
.KMMMK.
..KKK..
""",
    "wide": """
...K...
.KKKKK.
KMMMMMK
KMMMMMK
KMpppMK
.KpppK.
..KKK..
""",
}
BUD = """
.Y.
YyY
.u.
"""

AXIS = 40.5


def side(fn):
    """Both mirrored copies of a shape given as fn(s) with s = -1 (left) and 1 (right)."""
    return fn(-1) | fn(1)


def at(s, dx, y):
    return (AXIS + s * dx, y)


def leaf(x, y, rx=3, ry=2.2):
    return ellipse(x, y, rx, ry)


def branches(sway):
    """Twigs from the ear tips and the tail, with their leaves; (twigs, leaves, buds)."""
    w = sway * 0.5
    twigs = (stroke([at(-1, 16, 14), at(-1, 19, 10), at(-1, 24 + w, 7.5)], 2.5)
             | stroke([at(-1, 18.5, 11), at(-1, 13 + w, 8.5)], 1.5)
             | stroke([at(1, 16, 14), at(1, 19, 10), at(1, 24 + w, 7.5)], 2.5)
             | stroke([at(1, 18.5, 11), at(1, 13 + w, 8.5)], 1.5)
             | stroke([(79, 31), (82 + w, 22), (80 + w, 15)], 2.5)
             | stroke([(82 + w, 23), (86 + w, 19)], 1.5))
    leaves = (leaf(*at(-1, 26 + w, 8.5)) | leaf(*at(-1, 11 + w, 9))
              | leaf(*at(1, 26 + w, 8.5)) | leaf(*at(1, 11 + w, 9))
              | leaf(79 + w, 14, 2, 2.5) | leaf(85.5 + w, 17, 2, 2))
    buds = [at(-1, 20, 9), at(1, 20, 9), (83 + w, 24)]
    return twigs, leaves, buds


def tail(sway):
    s = sway * 0.5
    fluff = tube([(52, 88), (63, 87.5), (75, 82), (81, 72), (82.5, 60), (81 + s, 48), (79 + s, 40)],
                 [8, 10, 13, 15, 15, 13, 11])
    tip = ellipse(79 + s, 38.5, 6, 7)
    return fluff | tip, tip - ellipse(80 + s, 46, 8, 5)


def draw(cv, pose):
    twigs, leaves, buds = branches(pose.sway)
    ears = side(lambda s: polygon([at(s, 5, 28), at(s, 16.5, 10.5), at(s, 22.5, 31)]))
    inner = side(lambda s: polygon([at(s, 9, 26.5), at(s, 16, 16), at(s, 19.5, 28)]))
    ear_tips = side(lambda s: polygon([at(s, 13.5, 16.5), at(s, 16.5, 10.5), at(s, 19, 17.5)]))
    head = ellipse(AXIS, 34.5, 17, 14.5)
    cheeks = side(lambda s: polygon([at(s, 8, 34), at(s, 24, 45), at(s, 14, 48), at(s, 4, 46)]))
    muzzle = ellipse(AXIS, 45, 8.5, 6) | side(lambda s: ellipse(*at(s, 9, 42.5), 5, 4.5))
    body = ellipse(AXIS, 71.5, 17.5, 21)
    haunch = side(lambda s: ellipse(*at(s, 12, 82.5), 9, 10))
    chest = polygon([at(-1, 10, 56), at(1, 10, 56), at(1, 7, 66), at(1, 4, 71), (AXIS, 76),
                     at(-1, 4, 71), at(-1, 7, 66)])
    legs = side(lambda s: tapered([at(s, 6, 74), at(s, 6, 86)], 7, 6.5))
    socks = side(lambda s: ellipse(*at(s, 6, 89.5), 4.5, 3))
    tail_all, tail_tip = tail(pose.sway)

    cv.shade(twigs, "bark", shadow=(1, 1))
    cv.shade(leaves, "leaf", shadow=(1, 1), rim=(1, 1))
    cv.line_around(leaves, "v")
    cv.shade(tail_all, "ember", shadow=(3, 3), rim=(1, 1))
    cv.shade(tail_tip, "cream", shadow=(2, 2))
    s = pose.sway * 0.5
    for clump in ([(74, 57 + s), (78, 60), (80, 65)], [(68, 70), (72, 73), (73, 78)],
                  [(80, 47 + s), (83, 50 + s)]):
        cv.fill(stroke(clump, 1) & tail_all, "r")
    cv.shade(body | haunch, "ember", shadow=(3, 3), rim=(1, 1))
    cv.line_around(haunch, "r")
    cv.shade(chest, "cream", shadow=(2, 2))
    cv.shade(legs, "ember", shadow=(2, 0), rim=(1, 0))
    cv.line_around(legs, "r")
    cv.shade(socks, "bark", shadow=(1, 1), rim=(1, 0))
    cv.line_around(socks)
    cv.shade(ears, "ember", shadow=(2, 2), rim=(1, 1))
    cv.shade(inner, "cream", shadow=(1, 1))
    cv.shade(ear_tips, "bark", shadow=(1, 1))
    cv.cast(head | cheeks, 0, 2)
    cv.shade(head | cheeks, "ember", shadow=(3, 3), rim=(1, 1),
             spot=ellipse(AXIS - 9, 24.5, 3.5, 1.5))
    cv.shade(muzzle, "cream", shadow=(2, 2))
    cv.line_around(head | cheeks, "r")
    cv.outline()
    for x, y in buds:
        cv.stamp(BUD, round(x) - 1, round(y) - 1)

    eye = common.LARGE_EYES[pose.eyes]
    cv.stamp(eye, 29, 33)
    cv.stamp(eye, 45, 33)
    cv.stamp("ppp", 25, 43)
    cv.stamp("ppp", 53, 43)
    cv.stamp(NOSE, 38, 42)
    cv.stamp(MOUTH[pose.mouth], 37, 45)

    common.marks(cv, pose, focus=(40, 13, 1.4), twinkles=[(9, 30)])
