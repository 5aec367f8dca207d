"""Cometón: a cosmic giant of night-sky blue speckled with stars, a blazing comet for a crest
whose tail trails up and to the right, and a little galaxy glowing in its chest.

Drawn on a 128 x 128 art grid, body symmetric about column 70, resting on row 125.
"""
import math

from raster import ellipse, polygon, shift, stroke, tube
from art import common

EYE = """
..KKKK..
.KWWKKK.
KKWWKKKK
KKWKKKKK
KKKKKKKK
KKKKKWKK
KjjjjKKK
.KjjjjK.
..KKKK..
"""
EYE_HALF = """
........
........
........
.KKKKKK.
KKKKKKKK
KKKKKWKK
KjjjjKKK
.KjjjjK.
..KKKK..
"""
EYE_CLOSED = """
........
........
........
........
........
KKKKKKKK
.KKKKKK.
........
........
"""
EYE_CALM = """
........
........
........
........
K......K
.KK..KK.
...KK...
........
........
"""
MOUTH = {
    "rest": """
K......K
.K....K.
..KKKK..
""",
    "open": """
..KKKK..
.KMMMMK.
.KMMMMK.
..KKKK..
""",
    "wide": """
.KKKKKK.
KMMMMMMK
KMMppMMK
KMppppMK
.KKKKKK.
""",
}
GALAXY = """
....KKKK...
..KKiVVjKK.
.KjiVWWViK.
KjiVWYYWVjK
KjVWYWWYWiK
KiVWYWWYVjK
.KjVWWYViK.
.KKjiVVijK.
...KKKKKK..
"""
STAR = """
.W.
WYW
.W.
"""
DOTS = [(52, 84), (60, 98), (84, 96), (92, 82), (48, 104), (96, 108), (76, 110), (58, 114),
        (87, 117), (44, 93), (100, 94), (63, 78), (80, 79), (46, 112), (94, 116), (70, 121),
        (57, 121), (37, 84), (104, 84), (34, 98), (107, 99), (51, 70), (90, 68)]
STARS = [(54, 92), (90, 102), (69, 116), (40, 92), (101, 91)]
MOON = """
..KKK..
.KVVVK.
KVVViiK
KVViijK
KViijjK
.KijjK.
..KKK..
"""

AXIS = 70.5


def side(fn):
    return fn(-1) | fn(1)


def at(s, dx, y):
    return (AXIS + s * dx, y)


def comet(sway):
    """The crest: a nucleus on the brow and three streams of tail flowing up and to the right.
    Returns (tail, streaks, nucleus, sparks)."""
    w = sway
    tail = (tube([(62, 38), (76, 25), (94, 15 + w), (110, 10 + w), (120, 10 + w)],
                 [16, 16, 12, 6, 1.5])
            | tube([(62, 36), (70, 23), (82 + w, 13), (93 + w, 8.5)], [10, 9, 5, 1.5])
            | tube([(72, 40), (90, 30), (106, 25 + w), (119, 25 + w)], [10, 9, 5, 1.5]))
    streaks = (stroke([(72, 30), (88, 20), (104 + w, 14)], 1)
               | stroke([(78, 36), (94, 27), (106 + w, 21)], 1))
    nucleus = ellipse(67, 36.5, 8, 7)
    sparks = [(100 + w, 20), (115 + w, 18), (104 + w, 6)]
    return tail, streaks, nucleus, sparks


def bands(cv, tail, centre):
    """The tail cools from white-hot near the nucleus to deep comet blue at its points."""
    cx, cy = centre
    for x, y in tail:
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        key = "Q" if d < 16 else "a" if d < 34 else "e"
        cv.fill({(x, y)}, key)


def moon_at(pose):
    """A little moon circles beside the head, once round per idle loop."""
    step = pose.frame if pose.anim == "idle" else 0
    angle = 2 * math.pi * step / 8
    return round(37 + 4 * math.cos(angle)) - 3, round(50 + 4 * math.sin(angle)) - 3


def swirl():
    """Light arms of the nebula on the belly, curling round the galaxy at its centre."""
    arms = set()
    for turn in (0, math.pi):
        points = [(AXIS + 0.5 + r * math.cos(turn + r / 5) * 1.3, 94.5 + r * math.sin(turn + r / 5))
                  for r in [6 + i * 0.5 for i in range(22)]]
        arms |= stroke(points, 1.5)
    return arms


def draw(cv, pose):
    tail, streaks, nucleus, sparks = comet(pose.sway)
    moon = moon_at(pose)
    head = ellipse(AXIS, 53.5, 24, 21)
    face = ellipse(AXIS, 58.5, 18, 13)
    body = ellipse(AXIS, 90.5, 30, 27)
    legs = side(lambda s: ellipse(*at(s, 15, 115.5), 11, 9))
    arms = side(lambda s: tube([at(s, 26, 76), at(s, 33, 90), at(s, 34, 102)], [16, 14, 12]))
    fists = side(lambda s: ellipse(*at(s, 34, 106), 8.5, 8))

    bands(cv, tail, (67, 36))
    cv.fill(streaks & tail, "e")
    cv.shade(legs, "space", shadow=(3, 3), rim=(1, 1))
    cv.line_around(legs)
    cv.shade(body, "space", shadow=(5, 5), rim=(1, 1))
    belly = ellipse(AXIS, 95.5, 19, 15)
    cv.shade(belly, "nebula", shadow=(3, 3), rim=(1, 1))
    cv.fill(swirl() & shift(belly, -1, -1) & shift(belly, 1, 1), "V")
    cv.line_around(body, "m")
    cv.shade(arms, "sky", shadow=(3, 3), rim=(1, 1))
    cv.shade(fists, "sky", shadow=(3, 3), rim=(1, 1))
    cv.line_around(arms | fists)
    cv.cast(head, 0, 3)
    cv.shade(head, "sky", shadow=(4, 4), rim=(1, 1))
    cv.shade(face, "sky", shadow=(0, 0), spot=face)
    cv.line_around(head, "m")
    cv.shade(nucleus, "spark", shadow=(2, 2), spot=ellipse(66, 35.5, 4.5, 4))
    cv.fill(ellipse(65.5, 35, 2.5, 2.5), "W")
    cv.line_around(nucleus)
    cv.outline()
    for n, (x, y) in enumerate(DOTS):
        cv.fill({(x, y)}, "W" if (n + pose.twinkle) % 5 == 0 else "V")
    for n, (x, y) in enumerate(STARS):
        if (n + pose.twinkle) % 4:
            cv.stamp(STAR, x - 1, y - 1)

    cv.stamp(GALAXY, 65, 89)

    eye = {"open": EYE, "half": EYE_HALF, "closed": EYE_CLOSED, "calm": EYE_CALM}[pose.eyes]
    cv.stamp(eye, 57, 52)
    cv.stamp(eye, 76, 52)
    cv.stamp("pppp", 53, 63)
    cv.stamp("pppp", 84, 63)
    cv.stamp(MOUTH[pose.mouth], 67, 64)

    common.marks(cv, pose, focus=(44, 22, 1.8), twinkles=[(36, 40)])
    cv.stamp(MOON, *moon)
    for n, (x, y) in enumerate(sparks):
        if (n + pose.twinkle) % 3:
            cv.stamp(STAR, x - 1, y - 1 - pose.lift)
