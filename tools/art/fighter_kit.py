"""Stormvane fighter art kit: the palette, colour helpers, the SVG writer, geometry and the
cel primitives (shapes, blobs and limbs with an ink band, a shade and a highlight).

The writer emits only what the game's rasteriser understands (paths, basic shapes,
groups with transforms, linear and radial gradients; no filters, text, clip paths
or <use>), through svgmin.py.
"""
import math
import os

from svgmin import minify


INK = "#1a1530"
SKY = "#7ec8f0"
VIOLET = "#5b3fa8"
GOLD = "#ffd23f"
CYAN = "#4de8ff"
RED = "#ff4d5e"
GREEN = "#5fd068"
WHITE = "#fff8f0"

LX = -1.0          # light comes from the upper left, like the rest of the game's art
OUT = 6.0          # ink band around every shape, in SVG units (figure ~140 units)
HERO_CANVAS = 200  # every fighter look uses the same canvas so switching levels never shifts it


# ---------------------------------------------------------------- colours

def rgb(h):
    """A #rrggbb colour as an (r, g, b) tuple."""
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    """An (r, g, b) tuple (clamped to 0..255) as #rrggbb."""
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    """Colour a blended towards b by t."""
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(ra[i] + (rb[i] - ra[i]) * t for i in range(3)))


def shade(c, t=0.28):
    """Darker cel tone: towards storm violet ink, keeps the hue lively."""
    return mix(c, "#2a1850", t)


def light(c, t=0.45):
    """The colour lightened towards white by t."""
    return mix(c, "#ffffff", t)


def grey(c, t):
    """The colour drained towards its own grey by t."""
    r, g, b = rgb(c)
    y = 0.3 * r + 0.59 * g + 0.11 * b
    return hexc((r + (y - r) * t, g + (y - g) * t, b + (y - b) * t))


def hsv(h, s, v):
    """A colour from hue (degrees), saturation and value (0..1)."""
    h = (h % 360) / 60.0
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return hexc((r * 255, g * 255, b * 255))


# ---------------------------------------------------------------- svg writer

def f(v):
    """A coordinate with one decimal, without a trailing .0."""
    s = ("%.1f" % v)
    return s[:-2] if s.endswith(".0") else s


class Svg:
    """A picture being drawn: gradients, body and an optional colour filter over every paint."""

    def __init__(self, w, h):
        """An empty w x h drawing."""
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.nid = 0
        self.colour_filter = None   # function colour -> colour (used for the exhausted look)

    def c(self, col):
        """A paint colour through the colour filter (none stays none)."""
        if col is None or col == "none":
            return "none"
        return self.colour_filter(col) if self.colour_filter else col

    def uid(self, p):
        """A fresh id with the given prefix."""
        self.nid += 1
        return "%s%d" % (p, self.nid)

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        """Radial gradient over the shape's bounding box.  Written as percentages: the game's
        rasteriser reads bare numbers here as user units."""
        gid = self.uid("r")
        s = ['<radialGradient id="%s" gradientUnits="objectBoundingBox" cx="%.1f%%" cy="%.1f%%" r="%.1f%%">'
             % (gid, cx * 100, cy * 100, r * 100)]
        for off, col, op in stops:
            s.append('<stop offset="%.3f" stop-color="%s" stop-opacity="%.3f"/>' % (off, self.c(col), op))
        s.append("</radialGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def linear(self, stops, x1, y1, x2, y2, user=True):
        """Defines a linear gradient (in user units, or the shape's box when user is False); returns its url()."""
        gid = self.uid("l")
        units = "userSpaceOnUse" if user else "objectBoundingBox"
        fmt = f if user else (lambda v: "%.3f" % v)
        s = ['<linearGradient id="%s" gradientUnits="%s" x1="%s" y1="%s" x2="%s" y2="%s">'
             % (gid, units, fmt(x1), fmt(y1), fmt(x2), fmt(y2))]
        for off, col, op in stops:
            s.append('<stop offset="%.3f" stop-color="%s" stop-opacity="%.3f"/>' % (off, self.c(col), op))
        s.append("</linearGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def _paint(self, fill, stroke, sw, op, extra):
        """The fill, stroke, width, opacity and extra attributes of an element, round-joined."""
        a = []
        if fill is not None:
            a.append('fill="%s"' % (fill if str(fill).startswith("url(") else self.c(fill)))
        else:
            a.append('fill="none"')
        if stroke:
            a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
                     % (stroke if str(stroke).startswith("url(") else self.c(stroke), f(sw)))
        if op is not None and op < 0.999:
            a.append('opacity="%.3f"' % op)
        if extra:
            a.append(extra)
        return " ".join(a)

    def add(self, s):
        """Appends raw markup to the body."""
        self.body.append(s)

    def path(self, d, fill=None, stroke=None, sw=0, op=None, extra=""):
        """Adds a path."""
        self.add('<path d="%s" %s/>' % (d, self._paint(fill, stroke, sw, op, extra)))

    def circle(self, x, y, r, fill=None, stroke=None, sw=0, op=None):
        """Adds a circle."""
        self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(x), f(y), f(r), self._paint(fill, stroke, sw, op, "")))

    def ellipse(self, x, y, rx, ry, fill=None, stroke=None, sw=0, op=None, rot=0):
        """Adds an ellipse, turned by rot degrees about its centre."""
        ex = 'transform="rotate(%s %s %s)"' % (f(rot), f(x), f(y)) if rot else ""
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>'
                 % (f(x), f(y), f(rx), f(ry), self._paint(fill, stroke, sw, op, ex)))

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=None, sw=0, op=None):
        """Adds a rectangle with corner radius rx."""
        self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" %s/>'
                 % (f(x), f(y), f(w), f(h), f(rx), f(rx), self._paint(fill, stroke, sw, op, "")))

    def line(self, pts, col, w, op=None):
        """Adds a stroked polyline in colour col, w wide."""
        self.add('<polyline points="%s" %s/>'
                 % (" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), self._paint(None, col, w, op, "")))

    def poly(self, pts, fill=None, stroke=None, sw=0, op=None):
        """Adds a polygon."""
        self.add('<polygon points="%s" %s/>'
                 % (" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), self._paint(fill, stroke, sw, op, "")))

    def group(self, transform):
        """Opens a group with a transform (close it with end())."""
        self.add('<g transform="%s">' % transform)

    def end(self):
        """Closes the last group."""
        self.add("</g>")

    def text(self):
        """The whole SVG document."""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "\n".join(self.defs), "\n".join(self.body)))


def write(path, svg):
    """Writes the picture, minified, creating its folder."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(minify(svg.text()))


# ---------------------------------------------------------------- geometry helpers

def pts_d(pts, close=True):
    """A straight-edged path through the points (closed when asked)."""
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return d + (" Z" if close else "")


def smooth_d(pts, close=True, k=0.5):
    """Closed Catmull-Rom style curve through pts (rounded cartoon blobs)."""
    n = len(pts)
    if n < 3:
        return pts_d(pts, close)
    d = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (close or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (close or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + (" Z" if close else "")


def polar(cx, cy, r, deg):
    """The point r from (cx, cy) at deg degrees (0 right, 90 down)."""
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def lerp(a, b, t):
    """The point t of the way from a to b."""
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def scale_pts(pts, cx, cy, s, dx=0, dy=0):
    """The points scaled by s about (cx, cy), then moved by (dx, dy)."""
    return [(cx + (x - cx) * s + dx, cy + (y - cy) * s + dy) for x, y in pts]


def star(cx, cy, r1, r2, n, rot=0):
    """The corners of an n-pointed star, outer radius r1, inner r2, the first point at rot degrees."""
    out = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        out.append(polar(cx, cy, r, rot + i * 180.0 / n))
    return out


# ---------------------------------------------------------------- cel primitives

def cel_shape(svg, d_base, col, d_shade=None, d_hi=None, hi_col=None, sw=OUT):
    """Base fill, one darker shade region, one small highlight, ink outline."""
    svg.path(d_base, fill=col)
    if d_shade:
        svg.path(d_shade, fill=shade(col))
    if d_hi:
        svg.path(d_hi, fill=hi_col or light(col, 0.55), op=0.9)
    svg.path(d_base, stroke=INK, sw=sw)


def cel_blob(svg, pts, col, cx=None, cy=None, sw=OUT, shade_amt=0.82, hi=True):
    """A rounded blob with the shade on the lower left and a highlight upper right."""
    if cx is None:
        cx = sum(p[0] for p in pts) / len(pts)
        cy = sum(p[1] for p in pts) / len(pts)
    svg.path(smooth_d(pts), fill=shade(col))
    inner = scale_pts(pts, cx, cy, shade_amt, dx=LX * (1 - shade_amt) * 9, dy=-(1 - shade_amt) * 9)
    svg.path(smooth_d(inner), fill=col)
    if hi:
        hp = scale_pts(pts, cx, cy, 0.28, dx=(1 - 0.28) * 0 + 0, dy=0)
        # highlight sits towards the lit upper corner
        bx = (max(p[0] for p in pts) if LX > 0 else min(p[0] for p in pts)) - cx
        by = min(p[1] for p in pts) - cy
        hp = [(x + bx * 0.45, y + by * 0.5) for x, y in hp]
        svg.path(smooth_d(hp), fill=light(col, 0.6), op=0.85)
    svg.path(smooth_d(pts), stroke=INK, sw=sw)


def limb(svg, pts, w, col, outline=True):
    """A limb as a round-capped stroke: ink band, shade tone, base tone and a thin highlight."""
    if outline:
        svg.line(pts, INK, w + 2 * OUT)
    svg.line(pts, shade(col), w)
    off = w * 0.16
    svg.line([(x + LX * off * 0.5, y - off) for x, y in pts], col, w * 0.62)
    svg.line([(x + LX * off * 1.2, y - w * 0.33) for x, y in pts], light(col, 0.55), max(2.0, w * 0.14), op=0.8)


def limb_ink(svg, pts, w):
    """The ink band of a limb of width w."""
    svg.line(pts, INK, w + 2 * OUT)


def unit(a, b):
    """The unit vector from a towards b."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy) or 1.0
    return dx / n, dy / n
