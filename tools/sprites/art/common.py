"""Pixel maps the whole family shares: sparks, twinkles and the focus mark.

Keys are the palette keys of palette.txt; '.' is transparent.
"""
from raster import map_size

# The concentration spark that pulses over the head, smallest to largest.
FOCUS_SPARK = [
    """
    ..K..
    .KyK.
    KyWyK
    .KyK.
    ..K..
    """,
    """
    ...K...
    ...K...
    ..KyK..
    KKyWyKK
    ..KyK..
    ...K...
    ...K...
    """,
    """
    ....K....
    ...KYK...
    ...KyK...
    ..KyWyK..
    KKYyWyYKK
    ..KyWyK..
    ...KyK...
    ...KYK...
    ....K....
    """,
]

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

# Sparkle for the evolve glow; painted before the silhouette turns white.
STAR4 = """
...W...
...W...
..WYW..
WWYWYWW
..WYW..
...W...
...W...
"""


def focus_spark(level):
    """Map for a pulse level 0..3 (the fourth frame shrinks back to the middle size)."""
    return FOCUS_SPARK[(0, 1, 2, 1)[level % 4]]


def centred(text, cx, cy):
    """Top-left corner that centres a map on (cx, cy)."""
    w, h = map_size(text)
    return cx - w // 2, cy - h // 2
