"""Art-pixel canvas: shapes, cel shading with a light from the upper left, outlines, pixel maps.

Coordinates are art pixels (one art pixel becomes a 4x4 block in a sheet). A mask is a set of
(x, y) pixels; shapes sample pixel centres so float centres like 31.5 give symmetric shapes.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
NEIGHBOURS4 = ((1, 0), (-1, 0), (0, 1), (0, -1))


class Palette:
    def __init__(self, path=os.path.join(HERE, "art", "palette.txt")):
        self.colours = {}
        self.ramps = {}
        self.darker = {}
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.split("#", 1)[0] if line.startswith("#") else line
                fields = line.split()
                if not fields:
                    continue
                if fields[0] == "ramp":
                    name, keys = fields[1], fields[2:5]
                    self.ramps[name] = keys
                    for lighter, darker in zip(keys, keys[1:]):
                        self.darker.setdefault(lighter, darker)
                else:
                    hexa = fields[1].lstrip("#")
                    self.colours[fields[0]] = tuple(int(hexa[i:i + 2], 16) for i in (0, 2, 4))

    def rgba(self, key):
        return self.colours[key] + (255,)


# --- shapes -------------------------------------------------------------------------------

def ellipse(cx, cy, rx, ry):
    return {(x, y)
            for y in range(math.floor(cy - ry) - 1, math.ceil(cy + ry) + 1)
            for x in range(math.floor(cx - rx) - 1, math.ceil(cx + rx) + 1)
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0}


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = set()
    for y in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
        for x in range(math.floor(min(xs)), math.ceil(max(xs)) + 1):
            if _inside(points, x + 0.5, y + 0.5):
                out.add((x, y))
    return out


def _inside(points, px, py):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def stroke(points, width):
    """A thick polyline with round joints: limbs, branches, tails."""
    out = set()
    r = width / 2.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
        for s in range(steps + 1):
            t = s / steps
            out |= ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r)
    return out


def tapered(points, w0, w1):
    """A polyline whose width changes evenly from w0 to w1: tails, horns, flames."""
    lengths = [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:])]
    total = sum(lengths) or 1.0
    done = 0.0
    widths = [w0]
    for length in lengths:
        done += length
        widths.append(w0 + (w1 - w0) * done / total)
    return tube(points, widths)


def tube(points, widths):
    """A polyline with a width at every point, interpolated in between: bushy tails, limbs."""
    out = set()
    for (x0, y0), (x1, y1), wa, wb in zip(points, points[1:], widths, widths[1:]):
        steps = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
        for s in range(steps + 1):
            t = s / steps
            r = (wa + (wb - wa) * t) / 2.0
            out |= ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r)
    return out


def shift(mask, dx, dy):
    return {(x + dx, y + dy) for x, y in mask}


def rotate(points, cx, cy, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def grow(mask, n=1):
    out = set(mask)
    for _ in range(n):
        out |= {(x + dx, y + dy) for x, y in out for dx, dy in NEIGHBOURS4}
    return out


def _map_rows(text):
    return [line.strip() for line in text.strip().splitlines()]


def parse_map(text):
    """A pixel map written as rows of palette keys; '.' is transparent. Indentation is ignored."""
    return [(x, y, ch) for y, row in enumerate(_map_rows(text)) for x, ch in enumerate(row)
            if ch != "."]


def map_size(text):
    rows = _map_rows(text)
    return max(len(r) for r in rows), len(rows)


# --- canvas -------------------------------------------------------------------------------

class Canvas:
    """Palette keys per art pixel; dx, dy move everything painted (the float offset)."""

    def __init__(self, palette):
        self.palette = palette
        self.px = {}
        self.dx = 0
        self.dy = 0

    def _placed(self, mask):
        return {(x + self.dx, y + self.dy) for x, y in mask}

    def fill(self, mask, key):
        for p in self._placed(mask):
            self.px[p] = key

    def shade(self, mask, ramp, shadow=(2, 3), rim=None, spot=None, deep=None):
        """Cel shading: mid tone, a shadow crescent on the lower right (pixels whose neighbour
        along `shadow` leaves the shape), an optional rim light on the upper left and an
        optional highlight spot. `deep` paints a thin darker edge in the given key."""
        hi, mid, low = self.palette.ramps[ramp]
        keys = {}
        sx, sy = shadow
        steps = max(abs(sx), abs(sy), 1)
        for x, y in mask:
            key = mid
            for s in range(1, steps + 1):
                if (x + round(sx * s / steps), y + round(sy * s / steps)) not in mask:
                    key = low
                    break
            if key == mid and rim and (x - rim[0], y - rim[1]) not in mask:
                key = hi
            keys[(x, y)] = key
        if spot:
            for p in spot & mask:
                keys[p] = hi
        if deep:
            for x, y in mask:
                if (x + 1, y + 1) not in mask and ((x + 1, y) not in mask or (x, y + 1) not in mask):
                    keys[(x, y)] = deep
        _despeckle(keys)
        for (x, y), key in keys.items():
            self.px[(x + self.dx, y + self.dy)] = key

    def cast(self, mask, dx, dy):
        """Darkens what is already painted under the shadow a part throws down-right."""
        placed = self._placed(mask)
        for x, y in list(self.px):
            if (x, y) not in placed and (x - dx, y - dy) in placed:
                key = self.px[(x, y)]
                self.px[(x, y)] = self.palette.darker.get(key, key)

    def line_around(self, mask, key="K"):
        """Separates a part from what it was painted over: a line on the neighbours' side."""
        placed = self._placed(mask)
        for x, y in list(self.px):
            if (x, y) not in placed and any((x + a, y + b) in placed for a, b in NEIGHBOURS4):
                self.px[(x, y)] = key

    def outline(self, key="K", around=None):
        """A one-pixel outline outside the painted shape (or outside `around` only)."""
        src = self._placed(around) if around is not None else set(self.px)
        ring = {(x + a, y + b) for x, y in src for a, b in NEIGHBOURS4}
        for p in ring:
            if p not in self.px:
                self.px[p] = key

    def stamp(self, text, x, y, flip=False):
        w, _ = map_size(text)
        for i, j, ch in parse_map(text):
            px = x + (w - 1 - i if flip else i)
            self.px[(px + self.dx, j + y + self.dy)] = ch


def _despeckle(keys):
    """Removes lone pixels of a shade: they read as noise, not as form."""
    for (x, y), key in sorted(keys.items()):
        around = [keys.get((x + a, y + b)) for a, b in NEIGHBOURS4]
        around = [k for k in around if k is not None]
        if len(around) >= 3 and key not in around and len(set(around)) == 1:
            keys[(x, y)] = around[0]
