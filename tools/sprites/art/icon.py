"""Chispín drawn for the small icon sizes: a 32 x 32 grid with a bigger face than the sheet
art has, and a hand-placed 16 x 16 map."""
from raster import Canvas, ellipse, tapered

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
    cv = Canvas(32, palette)
    body = ellipse(16, 20.5, 11.2, 10.5)
    flame = (tapered([(16, 14), (15.5, 9), (17, 5), (19, 1.5)], 10, 1)
             | tapered([(11.5, 14), (9.5, 9), (9, 5)], 5, 1)
             | tapered([(20.5, 14), (22.5, 10), (23.5, 6)], 5, 1))
    core = tapered([(16, 14), (16, 10), (17, 6)], 5, 1)
    cv.shade(flame, "ember", shadow=(1, 1))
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
