"""Cometón: a cosmic giant of night-sky blue speckled with stars, a blazing comet for a crest
whose tail trails up and to the right, and a little galaxy glowing in its chest.

Drawn on a 128 x 128 art grid, body symmetric about column 70, resting on row 125.
"""
from raster import ellipse, polygon, stroke, tube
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
        (87, 117), (44, 93), (100, 94)]
STARS = [(54, 92), (90, 102), (69, 116)]

AXIS = 70.5


def side(fn):
    return fn(-1) | fn(1)


def at(s, dx, y):
    return (AXIS + s * dx, y)


def comet(sway):
    """The crest: a nucleus on the brow and a tail that fans out up and to the right, ending
    in three ragged points. Returns (tail, streaks, nucleus)."""
    w = sway
    tail = polygon([(60, 42), (57, 32), (66, 21), (80, 12), (95 + w, 6.5), (97 + w, 11),
                    (108 + w, 7), (106 + w, 14), (121 + w, 14), (111 + w, 21), (96, 30),
                    (84, 39), (76, 44)])
    streaks = (stroke([(72, 30), (86, 18), (97 + w, 11)], 1)
               | stroke([(76, 34), (92, 24), (106 + w, 15)], 1)
               | stroke([(78, 39), (96, 29), (110 + w, 20)], 1))
    nucleus = ellipse(67, 36.5, 8, 7)
    return tail, streaks, nucleus


def bands(cv, tail, centre):
    """The tail cools from white-hot near the nucleus to deep comet blue at its points."""
    cx, cy = centre
    for x, y in tail:
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        key = "Q" if d < 14 else "a" if d < 30 else "e"
        cv.fill({(x, y)}, key)


def draw(cv, pose):
    tail, streaks, nucleus = comet(pose.sway)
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
    cv.shade(ellipse(AXIS, 95.5, 18, 15), "nebula", shadow=(3, 3), rim=(1, 1))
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
    for x, y in DOTS:
        cv.fill({(x, y)}, "V")
    for x, y in STARS:
        cv.stamp(STAR, x - 1, y - 1)
    cv.stamp(GALAXY, 65, 89)

    eye = {"open": EYE, "half": EYE_HALF, "closed": EYE_CLOSED, "calm": EYE_CALM}[pose.eyes]
    cv.stamp(eye, 57, 52)
    cv.stamp(eye, 76, 52)
    cv.stamp("pppp", 53, 63)
    cv.stamp("pppp", 84, 63)
    cv.stamp(MOUTH[pose.mouth], 67, 64)

    cv.dy = 0  # marks and twinkles hang in the air
    if pose.focus >= 0:
        common.focus_mark(cv, 44, 22, pose.focus, 1.8)
    elif pose.glow == 0:
        twinkle = common.TWINKLE[pose.twinkle % 2]
        cv.stamp(twinkle, *common.centred(twinkle, 36, 40))
