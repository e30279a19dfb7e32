#!/usr/bin/env python3
"""Writes the drawn picture sources (flags, tile, board cells, app icon) as SVG.

Only plain shapes, paths and linear gradients are used, so Qt's SVG Tiny
renderer draws them exactly like a full SVG renderer would.
"""
import math
import os
import sys


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def num(v):
    return f"{v:.3f}".rstrip("0").rstrip(".")


def polygon(points, fill):
    return f'<polygon fill="{fill}" points="{" ".join(f"{num(x)},{num(y)}" for x, y in points)}"/>\n'


def rect(x, y, w, h, fill, rx=0, extra=""):
    r = f' rx="{num(rx)}"' if rx else ""
    return f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}"{r} fill="{fill}"{extra}/>\n'


def clip_to_rect(points, width, height):
    """Sutherland-Hodgman clip of a convex polygon to [0,width]x[0,height]."""
    def clip(pts, inside, cross):
        out = []
        for i, cur in enumerate(pts):
            prev = pts[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
        return out

    def at_x(x0):
        return lambda a, b: (x0, a[1] + (b[1] - a[1]) * (x0 - a[0]) / (b[0] - a[0]))

    def at_y(y0):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (y0 - a[1]) / (b[1] - a[1]), y0)

    pts = points
    for inside, cross in ((lambda p: p[0] >= 0, at_x(0)), (lambda p: p[0] <= width, at_x(width)),
                          (lambda p: p[1] >= 0, at_y(0)), (lambda p: p[1] <= height, at_y(height))):
        pts = clip(pts, inside, cross)
        if not pts:
            break
    return pts


def band(a, b, near, far):
    """The strip along segment a->b between perpendicular offsets near and far."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    return [(a[0] + nx * near, a[1] + ny * near), (b[0] + nx * near, b[1] + ny * near),
            (b[0] + nx * far, b[1] + ny * far), (a[0] + nx * far, a[1] + ny * far)]


def flag_ua():
    return svg(45, 30, rect(0, 0, 45, 15, "#0057B7") + rect(0, 15, 45, 15, "#FFD700"))


def flag_ru():
    return svg(45, 30, rect(0, 0, 45, 10, "#FFFFFF") + rect(0, 10, 45, 10, "#0039A6")
               + rect(0, 20, 45, 10, "#D52B1E"))


def flag_uk(width=45, height=30):
    """The Union Flag at 3:2, red saltire counterchanged as on the real flag."""
    w, h = width, height
    unit = h / 30  # proportions of the 1:2 pattern: saltire 6, red 2, cross 10 and 6
    cx, cy = w / 2, h / 2
    blue, white, red = "#012169", "#FFFFFF", "#C8102E"
    body = rect(0, 0, w, h, blue)
    for a, b in (((0, 0), (w, h)), ((w, 0), (0, h))):
        ext_a = (a[0] - (b[0] - a[0]), a[1] - (b[1] - a[1]))
        ext_b = (b[0] + (b[0] - a[0]), b[1] + (b[1] - a[1]))
        body += polygon(clip_to_rect(band(ext_a, ext_b, -3 * unit, 3 * unit), w, h), white)
    # Red halves: each arm of the saltire carries red on the side that turns
    # clockwise, so the hoist's upper red runs below the white's middle line.
    for corner in ((0, 0), (w, 0), (w, h), (0, h)):
        ext = (2 * corner[0] - cx, 2 * corner[1] - cy)  # past the corner, clipped below
        body += polygon(clip_to_rect(band(ext, (cx, cy), 0, 2 * unit), w, h), red)
    body += rect(cx - 5 * unit, 0, 10 * unit, h, white) + rect(0, cy - 5 * unit, w, 10 * unit, white)
    body += rect(cx - 3 * unit, 0, 6 * unit, h, red) + rect(0, cy - 3 * unit, w, 6 * unit, red)
    return svg(w, h, body)


def star(cx, cy, outer, inner, fill):
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return polygon(points, fill)


def tile():
    """Light neutral face: the game tints it by multiplying a colour over it."""
    body = ('<defs><linearGradient id="face" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#F1F1EE"/>'
            '</linearGradient></defs>\n')
    body += rect(2, 4, 96, 94, "#C9C9C4", rx=14)          # edge below the face
    body += rect(2, 2, 96, 92, "url(#face)", rx=14)
    body += rect(2.5, 2.5, 95, 91, "none", rx=13.5, extra=' stroke="#E2E2DE" stroke-width="1"')
    return svg(100, 100, body)


CELL_GROUNDS = {
    "cell": "#F3EFE6",
    "cell_triple_word": "#E0453A",
    "cell_double_word": "#F4A7B4",
    "cell_triple_letter": "#2F7FD1",
    "cell_double_letter": "#A9D3F2",
    "cell_centre": "#F4A7B4",
}


def cell(fill, with_star):
    body = rect(0, 0, 100, 100, "#D5CDBE")                # the grid line
    body += rect(2, 2, 96, 96, fill, rx=6)
    if with_star:
        body += star(50, 52, 34, 14, "#FFFFFF")
    return svg(100, 100, body)


def star_mark():
    return svg(100, 100, star(50, 52, 46, 19, "#FFFFFF"))


def app_icon():
    body = ('<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#43A047"/><stop offset="1" stop-color="#1B5E20"/>'
            '</linearGradient></defs>\n')
    body += rect(0, 0, 512, 512, "url(#bg)", rx=112)
    body += rect(112, 126, 288, 288, "#B8B3A6", rx=44)   # tile edge
    body += rect(112, 108, 288, 288, "#FBFAF6", rx=44)
    # A bold V drawn as a path, so the icon needs no font.
    body += polygon([(166, 156), (220, 156), (256, 286), (292, 156), (346, 156), (282, 348),
                     (230, 348)], "#263238")
    body += rect(322, 330, 40, 40, "#FFC300", rx=8)       # the score corner
    return svg(512, 512, body)


def main(out_root):
    files = {
        "flags/ua_flag.svg": flag_ua(),
        "flags/ru_flag.svg": flag_ru(),
        "flags/en_flag.svg": flag_uk(),
        "board/tile.svg": tile(),
        "board/star.svg": star_mark(),
        "ui/app_icon.svg": app_icon(),
    }
    for name, fill in CELL_GROUNDS.items():
        files[f"board/{name}.svg"] = cell(fill, name == "cell_centre")
    for rel, text in files.items():
        path = os.path.join(out_root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(path)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets")
