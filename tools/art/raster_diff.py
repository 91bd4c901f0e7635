#!/usr/bin/env python3
"""Rasterises the SVGs of two folders through SDL_image (the reader the game
uses) and reports how far each pair of pictures lies apart, pixel by pixel.

    python3 tools/art/raster_diff.py OLD_DIR NEW_DIR [--scale K] [--worst N]

Each picture is read at K times its size (default 1) as 32-bit RGBA; the
report gives the largest channel difference of any pixel and the number of
pixels that differ by more than 8 (of 255), per picture and over all. A
compact rewrite of the same drawing should show at most rounding noise at
the anti-aliased edges.
"""
import argparse
import ctypes
import os
import sys


class Surface(ctypes.Structure):
    _fields_ = [('flags', ctypes.c_uint32), ('format', ctypes.c_void_p), ('w', ctypes.c_int), ('h', ctypes.c_int),
                ('pitch', ctypes.c_int), ('pixels', ctypes.c_void_p)]


def load_libs():
    sdl = ctypes.CDLL('libSDL2-2.0.so.0')
    img = ctypes.CDLL('libSDL2_image-2.0.so.0')
    sdl.SDL_RWFromFile.restype = ctypes.c_void_p
    sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    sdl.SDL_ConvertSurfaceFormat.restype = ctypes.POINTER(Surface)
    sdl.SDL_ConvertSurfaceFormat.argtypes = [ctypes.POINTER(Surface), ctypes.c_uint32, ctypes.c_uint32]
    sdl.SDL_FreeSurface.argtypes = [ctypes.POINTER(Surface)]
    img.IMG_Load.restype = ctypes.POINTER(Surface)
    img.IMG_Load.argtypes = [ctypes.c_char_p]
    scaled = getattr(img, 'IMG_LoadSizedSVG_RW', None)
    if scaled is not None:
        scaled.restype = ctypes.POINTER(Surface)
        scaled.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    return sdl, img, scaled


ABGR8888 = 0x16762004  # SDL_PIXELFORMAT_ABGR8888: bytes R, G, B, A in memory


def pixels(libs, path, scale):
    sdl, img, scaled = libs
    if scale != 1 and scaled is not None:
        with open(path) as fh:
            head = fh.read(400)
        import re
        w = int(re.search(r'width="(\d+)"', head).group(1))
        h = int(re.search(r'height="(\d+)"', head).group(1))
        rw = sdl.SDL_RWFromFile(path.encode(), b'rb')
        s = scaled(rw, int(w * scale), int(h * scale))
    else:
        s = img.IMG_Load(path.encode())
    if not s:
        raise RuntimeError('cannot read ' + path)
    c = sdl.SDL_ConvertSurfaceFormat(s, ABGR8888, 0)
    sdl.SDL_FreeSurface(s)
    w, h, pitch = c.contents.w, c.contents.h, c.contents.pitch
    raw = ctypes.string_at(c.contents.pixels, pitch * h)
    sdl.SDL_FreeSurface(c)
    rows = [raw[y * pitch:y * pitch + 4 * w] for y in range(h)]
    return w, h, b''.join(rows)


def compare(a, b):
    if a[:2] != b[:2]:
        return 255, a[0] * a[1]
    worst, count = 0, 0
    pa, pb = a[2], b[2]
    for i in range(0, len(pa), 4):
        d = max(abs(pa[i + k] - pb[i + k]) for k in range(4))
        if d:
            worst = max(worst, d)
            if d > 8:
                count += 1
    return worst, count


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('old')
    ap.add_argument('new')
    ap.add_argument('--scale', type=float, default=1.0)
    ap.add_argument('--worst', type=int, default=10)
    args = ap.parse_args()
    libs = load_libs()
    rows = []
    for root, _, files in os.walk(args.old):
        for name in files:
            if not name.endswith('.svg'):
                continue
            rel = os.path.relpath(os.path.join(root, name), args.old)
            other = os.path.join(args.new, rel)
            if not os.path.exists(other):
                print('missing in new: ' + rel)
                continue
            a = pixels(libs, os.path.join(args.old, rel), args.scale)
            b = pixels(libs, other, args.scale)
            worst, count = compare(a, b)
            rows.append((count, worst, rel, a[0] * a[1]))
    rows.sort(reverse=True)
    for count, worst, rel, total in rows[:args.worst]:
        print('%-40s max diff %3d, %6d of %7d pixels over 8' % (rel, worst, count, total))
    print('%d pictures; largest difference %d; pixels over 8: %d' %
          (len(rows), max((r[1] for r in rows), default=0), sum(r[0] for r in rows)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
