"""Chispín drawn for the small icon sizes: a 32 x 32 grid with a bigger face than the sheet
art has, and a hand-placed 16 x 16 map."""
from raster import Canvas, ellipse
from art import common

EYE = """
.KK.
KWKK
KKKK
KjjK
.KK.
"""
MOUTH = """
K..K
.KK.
"""


def draw_32(palette):
    cv = Canvas(palette)
    body = ellipse(16, 20.5, 11.2, 10.5)
    sides = common.flame(11, 15, 6, 11, -4) | common.flame(21, 15, 6, 10, 4)
    middle = common.flame(16, 15, 9, 15, 2)
    core = common.flame(16, 14, 5, 9, 1)
    cv.shade(sides, "ember", shadow=(1, 1))
    cv.shade(middle, "ember", shadow=(1, 1))
    cv.line_around(middle, "r")
    cv.shade(core, "spark", shadow=(1, 1))
    cv.shade(body, "spark", shadow=(2, 2), rim=(1, 1), spot=ellipse(11, 14.5, 2, 1.5))
    cv.line_around(body)
    cv.outline()
    cv.stamp(EYE, 9, 17)
    cv.stamp(EYE, 19, 17)
    cv.stamp("ppp", 5, 22)
    cv.stamp("ppp", 24, 22)
    cv.stamp(MOUTH, 14, 22)
    return cv.px


ICON_16 = """
........KK......
.......KOrK.....
...K..KOyrK.K...
..KoK.KOyyoKKoK.
..KooKOyyyyoKoK.
...KKKKKKKKKKK..
..KKYYYyyyyyKK..
.KYYyyyyyyyyuuK.
.KYyKKyyyyKKyuK.
.KyyKKyyyyKKyuK.
.KyyKKyyyyKKuuK.
.KppyyKyyKyyppK.
.KyyyyyKKyyyyuK.
..KuyyyyyyyyuK..
...KKuuuuuuKK...
.....KKKKKK.....
"""
