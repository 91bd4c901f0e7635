"""Compact writing of the generators' SVG: the same picture in fewer bytes.

The pictures are most of the game's install, and most of a picture is path
data. This rewrites what the generators produce without changing a single
coordinate: every path segment is written in whichever of its absolute or
relative forms is shorter (the differences are computed exactly in decimal,
so the points land where they did), numbers lose their leading zeros and the
separators a reader does not need, a polyline becomes a path, a fill followed
by the same outline's ink becomes one element (fill first, then stroke: the
order SVG paints anyway), and the round joins and caps every stroke uses are
set once on a group around the picture. A gradient is written once however
often it is defined, without the attributes that restate the defaults.

Only what the game's rasteriser reads is written: paths, basic shapes,
groups, gradients, and presentation attributes inherited through groups.

`python3 tools/art/svgmin.py FILE...` rewrites files in place (for checking).
"""
import re
import struct
import sys
from decimal import Decimal

_ARGS = {'M': 2, 'L': 2, 'H': 1, 'V': 1, 'C': 6, 'S': 4, 'Q': 4, 'T': 2, 'A': 7, 'Z': 0}
_TOKEN = re.compile(r'[A-Za-z]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?')
_ELEMENT = re.compile(r'<(path|polyline|polygon|circle|ellipse|rect|line|stop|radialGradient|linearGradient)'
                      r'((?:\s+[\w:-]+="[^"]*")*)\s*(/?)>')
_ATTR = re.compile(r'([\w:-]+)="([^"]*)"')
_ROUND = (('stroke-linejoin', 'round'), ('stroke-linecap', 'round'))


def num(v):
    """Shortest text of a decimal: no trailing zeros, no leading zero, no minus on zero."""
    if not isinstance(v, Decimal):
        v = Decimal(v)
    if v == 0:
        return '0'
    s = format(v.normalize(), 'f')
    if '.' in s:
        s = s.rstrip('0').rstrip('.')
    if s.startswith('0.'):
        s = s[1:]
    elif s.startswith('-0.'):
        s = '-' + s[2:]
    return s


def join(nums):
    """Numbers run together with only the separators a reader needs."""
    out = ''
    for s in nums:
        if out and not s.startswith('-') and not (s.startswith('.') and '.' in _last_number(out)):
            out += ' '
        out += s
    return out


def _last_number(text):
    m = re.search(r'[-+]?[\d.]+$', text)
    return m.group(0) if m else ''


def _segments(d):
    """(command, [Decimal...]) in absolute coordinates, implicit repeats made explicit."""
    toks = _TOKEN.findall(d)
    segs = []
    cur = (Decimal(0), Decimal(0))
    start = cur
    i = 0
    cmd = None
    while i < len(toks):
        t = toks[i]
        if t.isalpha():
            cmd = t
            i += 1
            if cmd in 'Zz':
                segs.append(('Z', []))
                cur = start
                continue
        elif cmd is None:
            raise ValueError('path data starts with a number: %r' % d[:40])
        up = cmd.upper()
        n = _ARGS[up]
        vals = [Decimal(x) for x in toks[i:i + n]]
        if len(vals) < n:
            raise ValueError('short path segment in %r' % d[:40])
        i += n
        rel = cmd.islower()
        if up == 'H':
            x = vals[0] + (cur[0] if rel else 0)
            vals = [x]
            cur = (x, cur[1])
        elif up == 'V':
            y = vals[0] + (cur[1] if rel else 0)
            vals = [y]
            cur = (cur[0], y)
        elif up == 'A':
            if rel:
                vals[5] += cur[0]
                vals[6] += cur[1]
            cur = (vals[5], vals[6])
        else:
            if rel:
                vals = [v + (cur[k % 2]) for k, v in enumerate(vals)]
            cur = (vals[-2], vals[-1])
        segs.append((up, vals))
        if up == 'M':
            start = cur
            cmd = 'l' if rel else 'L'  # pairs after a move are lines
    return segs


def _f32(x):
    return struct.unpack('f', struct.pack('f', float(x)))[0]


def _read(v):
    """A number as the rasteriser reads it: parsed into a double, kept as a float."""
    return _f32(float(v))


def _lands(abs_vals, rel_vals, cur32, arc=False):
    """Whether the relative form gives the rasteriser, adding in floats, the very coordinates
    the absolute form gives it: otherwise an edge on a pixel boundary could move a row."""
    for k, (a, r) in enumerate(zip(abs_vals, rel_vals)):
        if arc and k < 5:
            continue
        base = cur32[0] if (k - (5 if arc else 0)) % 2 == 0 else cur32[1]
        if _f32(_read(r) + base) != _read(a):
            return False
    return True


def path(d):
    """The shortest path data drawing exactly the same outline."""
    out = []
    prev_cmd = None
    prev_text = ''
    cur = (Decimal(0), Decimal(0))
    start = cur
    for up, vals in _segments(d):
        if up == 'Z':
            out.append('z')
            prev_cmd, prev_text = 'z', 'z'
            cur = start
            continue
        c32 = (_read(cur[0]), _read(cur[1]))
        if up == 'H':
            rel = [vals[0] - cur[0]]
            ok = _f32(_read(rel[0]) + c32[0]) == _read(vals[0])
            nxt = (vals[0], cur[1])
        elif up == 'V':
            rel = [vals[0] - cur[1]]
            ok = _f32(_read(rel[0]) + c32[1]) == _read(vals[0])
            nxt = (cur[0], vals[0])
        elif up == 'A':
            rel = vals[:5] + [vals[5] - cur[0], vals[6] - cur[1]]
            ok = _lands(vals, rel, c32, arc=True)
            nxt = (vals[5], vals[6])
        else:
            rel = [v - cur[k % 2] for k, v in enumerate(vals)]
            ok = _lands(vals, rel, c32)
            nxt = (vals[-2], vals[-1])
        forms = [(up, vals)] + ([(up.lower(), rel)] if ok else [])
        best = None
        for c, vs in forms:
            body = join([num(v) for v in vs])
            # A repeat of the previous command needs no letter (a move's repeat would be a line).
            if c == prev_cmd and c not in 'Mm':
                sep = '' if body.startswith('-') or (body.startswith('.') and '.' in _last_number(prev_text)) else ' '
                text = sep + body
            else:
                text = c + body
            if best is None or len(text) < len(best[1]):
                best = (c, text)
        out.append(best[1])
        prev_cmd, prev_text = best[0], best[1]
        cur = nxt
        if up == 'M':
            start = cur
    return ''.join(out)


def _points_to_path(points, closed):
    vals = _TOKEN.findall(points)
    pairs = ['%s %s' % (vals[k], vals[k + 1]) for k in range(0, len(vals) - 1, 2)]
    return path('M' + ' L'.join(pairs) + (' Z' if closed else ''))


def _attrs(text):
    return _ATTR.findall(text)


def _write(tag, attrs, close):
    return '<%s %s%s>' % (tag, ' '.join('%s="%s"' % kv for kv in attrs), close)


def _number_attr(k, v):
    if k in ('d', 'points', 'id', 'transform', 'viewBox') or v.startswith(('url(', '#')):
        return v
    m = re.fullmatch(r'(-?[\d.]+)(%?)', v)
    return num(Decimal(m.group(1))) + m.group(2) if m else v


def element(tag, attrs):
    """One element rewritten: path data, numbers, polyline/polygon as paths, round ink left to the group."""
    if dict(attrs).get('stroke', 'none') != 'none':
        # Strokes not asking for round ink keep the plain joins and caps the group would override.
        given = dict(attrs)
        attrs = attrs + [(k, plain) for (k, _), plain in zip(_ROUND, ('miter', 'butt')) if k not in given]
    attrs = [(k, v) for k, v in attrs if (k, v) not in _ROUND]
    if tag in ('polyline', 'polygon'):
        attrs = [('d', _points_to_path(v, tag == 'polygon')) if k == 'points' else (k, v) for k, v in attrs]
        tag = 'path'
    attrs = [(k, path(v) if k == 'd' else _number_attr(k, v)) for k, v in attrs]
    return tag, attrs


def _merge(a, b):
    """A fill and then the same outline's ink, as one element; None where that would paint differently."""
    if a[0] != 'path' or b[0] != 'path':
        return None
    da, db = dict(a[1]), dict(b[1])
    if len(da) != len(a[1]) or len(db) != len(b[1]):
        return None
    if da.get('d') != db.get('d') or db.get('fill') != 'none' or 'stroke' not in db:
        return None
    if 'stroke' in da or da.get('fill', 'none') == 'none' or 'opacity' in db or 'fill-opacity' in db:
        return None
    if set(da) - {'d', 'fill', 'opacity', 'fill-opacity'} or set(db) - {'d', 'fill', 'stroke', 'stroke-width',
                                                                            'stroke-opacity', 'stroke-linejoin',
                                                                            'stroke-linecap'}:
        return None
    if 'opacity' in da and 'fill-opacity' in da:
        return None
    if da['fill'].startswith('url(') and ('opacity' in da or 'fill-opacity' in da):
        return None  # a gradient's opacity is not a colour's: leave those two as they are
    out = [('d', da['d']), ('fill', da['fill'])]
    op = da.get('opacity', da.get('fill-opacity'))
    if op is not None:
        out.append(('fill-opacity', op))
    out += [(k, v) for k, v in b[1] if k not in ('d', 'fill')]
    return ('path', out)


_DEFAULTS = {
    'radialGradient': (('gradientUnits', 'objectBoundingBox'), ('cx', '50%'), ('cy', '50%'), ('r', '50%')),
    'linearGradient': (('gradientUnits', 'objectBoundingBox'),),
    'stop': (('offset', '0'), ('stop-opacity', '1')),
}


def _gradients(parts):
    """Gradients without the attributes that only restate the defaults, and each distinct one
    written once: a copy is dropped and what painted with it points at the first."""
    out, seen, alias = [], {}, {}
    i = 0
    while i < len(parts):
        p = parts[i]
        if p[0] != 'el' or p[1] not in ('radialGradient', 'linearGradient') or p[3] == '/':
            out.append(p)
            i += 1
            continue
        closing = '</%s>' % p[1]
        j = i + 1
        while j < len(parts) and parts[j][0] == 'el' and parts[j][1] == 'stop':
            j += 1
        if j == len(parts) or parts[j][0] != 'raw' or not parts[j][1].startswith(closing):
            out.append(p)  # not the plain shape this knows: leave it as it is
            i += 1
            continue
        grad = [(p[0], p[1], [kv for kv in p[2] if kv not in _DEFAULTS[p[1]]], p[3])]
        grad += [(q[0], q[1], [kv for kv in q[2] if kv not in _DEFAULTS['stop']], q[3]) for q in parts[i + 1:j]]
        gid = dict(p[2]).get('id')
        key = repr([(g[1], [kv for kv in g[2] if kv[0] != 'id']) for g in grad])
        rest = parts[j][1][len(closing):]
        if gid and key in seen:
            alias[gid] = seen[key]
            if rest.strip():
                out.append(('raw', rest.strip()))
        else:
            if gid:
                seen[key] = gid
            out += grad
            out.append(parts[j])
        i = j + 1
    if not alias:
        return out
    def point(v):
        m = re.fullmatch(r'url\(#([^)]+)\)', v)
        return 'url(#%s)' % alias[m.group(1)] if m and m.group(1) in alias else v
    return [(q[0], q[1], [(k, point(v)) for k, v in q[2]], q[3]) if q[0] == 'el' else q for q in out]


def minify(svg):
    """The whole document rewritten; the picture it draws is unchanged."""
    head, sep, rest = svg.partition('>')
    if not sep or not head.startswith('<svg'):
        return svg
    body, _, _ = rest.rpartition('</svg>')
    parts = []  # ('el', tag, attrs, close) or ('raw', text)
    pos = 0
    for m in _ELEMENT.finditer(body):
        raw = body[pos:m.start()].strip()
        if raw:
            parts.append(('raw', raw))
        tag, attrs = element(m.group(1), _attrs(m.group(2)))
        parts.append(('el', tag, attrs, m.group(3)))
        pos = m.end()
    tail = body[pos:].strip()
    if tail:
        parts.append(('raw', tail))
    parts = _gradients(parts)
    merged = []
    for p in parts:
        if merged and p[0] == 'el' and merged[-1][0] == 'el' and p[3] == '/' and merged[-1][3] == '/':
            m = _merge((merged[-1][1], merged[-1][2]), (p[1], p[2]))
            if m:
                merged[-1] = ('el', m[0], m[1], '/')
                continue
        merged.append(p)
    text = []
    for p in merged:
        text.append(p[1] if p[0] == 'raw' else _write(p[1], p[2], p[3]))
    inner = '\n'.join(text)
    # Definitions stay outside the group; the drawing inherits round ink joins from it.
    defs = ''
    if inner.startswith('<defs>'):
        end = inner.index('</defs>') + len('</defs>')
        defs, inner = inner[:end] + '\n', inner[end:].lstrip('\n')
    return '%s>\n%s<g stroke-linejoin="round" stroke-linecap="round">\n%s\n</g>\n</svg>\n' % (head, defs, inner)


if __name__ == '__main__':
    for name in sys.argv[1:]:
        with open(name) as fh:
            src = fh.read()
        with open(name, 'w') as fh:
            fh.write(minify(src))
