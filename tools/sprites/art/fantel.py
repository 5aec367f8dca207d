"""Chispín: a small round spark creature with a flame tuft, stubby arms and big eyes.

Drawn on a 64 x 64 art grid, symmetric about column 36, resting on row 61.
"""
from raster import ellipse, map_size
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
.KKK.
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
MOUTH = {
    "rest": """
K...K
.KKK.
""",
    "open": """
.KKK.
KMMMK
.KKK.
""",
    "wide": """
.KKKKK.
KMMMMMK
KMMpMMK
.KKKKK.
""",
}
BLUSH = """
ppp
"""


def tuft(sway):
    """The flame on top: two short side tongues behind a tall middle one that leans with the
    sway; returns (sides, middle, core), the core being the hot yellow heart."""
    s = sway
    sides = common.flame(27.5, 37, 11, 19, -7 + s) | common.flame(45.5, 37, 11, 17, 7 + s)
    middle = common.flame(36.5, 37, 16, 31, 3 + s)
    core = common.flame(36.5, 36, 9, 20, 2 + s)
    return sides, middle, core


def draw(cv, pose):
    body = ellipse(36.5, 45.5, 17.5, 15.5)
    arms = ellipse(19.5, 47.5, 3.5, 3) | ellipse(53.5, 47.5, 3.5, 3)
    feet = ellipse(29.5, 58.5, 4.5, 2.5) | ellipse(43.5, 58.5, 4.5, 2.5)

    sides, middle, core = tuft(pose.sway)
    cv.shade(sides, "ember", shadow=(2, 2), rim=(1, 1))
    cv.shade(middle, "ember", shadow=(2, 2), rim=(1, 1))
    cv.line_around(middle, "r")
    cv.shade(core, "spark", shadow=(1, 2), rim=(1, 1))
    cv.shade(arms, "spark", shadow=(1, 2))
    cv.shade(feet, "spark", shadow=(1, 1))
    cv.line_around(feet)
    cv.shade(body, "spark", shadow=(3, 4), rim=(1, 1),
             spot=ellipse(28.5, 36.5, 3.5, 2.5))
    cv.line_around(body)
    cv.outline()

    eye = {"open": EYE, "half": EYE_HALF, "closed": EYE_CLOSED, "calm": EYE_CALM}[pose.eyes]
    cv.stamp(eye, 27, 40)
    cv.stamp(eye, 41, 40)
    cv.stamp(BLUSH, 23, 48)
    cv.stamp(BLUSH, 47, 48)
    mouth = MOUTH[pose.mouth]
    cv.stamp(mouth, 36 - map_size(mouth)[0] // 2, 49)

    common.marks(cv, pose, focus=(22, 12, 1.25), twinkles=[(16, 26), (56, 33)])
