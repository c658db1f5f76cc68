#!/usr/bin/env python3
"""Draws the reader's icons and writes them as PNG files with resources/icons/icons.qrc.

Regenerate with:  python3 tools/gen_icons.py   (from the repository root; no third-party modules)

Every picture is a list of filled shapes on a small design grid (16 units for the tree and tool-bar
pictures, 48 for the program icon and the loading picture), rasterised with 4 x 4 supersampling and
composited front to back with "over". Output is deterministic: the same script gives the same bytes.
"""

import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------
# PNG output


def write_png(path, width, height, rgba_rows):
    """rgba_rows: list of `height` bytearrays of 4 * `width` bytes (straight alpha)."""
    raw = bytearray()
    for row in rgba_rows:
        raw.append(0)  # filter type None
        raw.extend(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------------------------------------
# Shapes. Each has bbox() in design units and contains(x, y).


def hexcolor(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


class Polygon:
    def __init__(self, points, color):
        self.points = points
        self.color = hexcolor(color) if isinstance(color, str) else color
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.box = (min(xs), min(ys), max(xs), max(ys))

    def contains(self, x, y):
        inside = False
        pts = self.points
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y):
                if x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    inside = not inside
            j = i
        return inside


class Ellipse:
    def __init__(self, cx, cy, rx, ry, color, inner=0.0, a0=None, a1=None):
        """A filled ellipse; with `inner` > 0 a ring of that inner radius factor; with a0/a1
        (degrees, counter-clockwise from +x with y pointing down, so 90 is straight down) a sector."""
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.inner = inner
        self.a0, self.a1 = a0, a1
        self.color = hexcolor(color) if isinstance(color, str) else color
        self.box = (cx - rx, cy - ry, cx + rx, cy + ry)

    def contains(self, x, y):
        dx = (x - self.cx) / self.rx
        dy = (y - self.cy) / self.ry
        d = dx * dx + dy * dy
        if d > 1.0 or d < self.inner * self.inner:
            return False
        if self.a0 is None:
            return True
        a = math.degrees(math.atan2(dy, dx)) % 360.0
        a0 = self.a0 % 360.0
        a1 = self.a1 % 360.0
        return (a0 <= a <= a1) if a0 <= a1 else (a >= a0 or a <= a1)


def rect(x0, y0, x1, y1, color):
    return Polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], color)


def frame(x0, y0, x1, y1, color, w=1.0):
    """The outline of a rectangle, `w` wide, inside the rectangle."""
    return [rect(x0, y0, x1, y0 + w, color), rect(x0, y1 - w, x1, y1, color),
            rect(x0, y0, x0 + w, y1, color), rect(x1 - w, y0, x1, y1, color)]


def line(x0, y0, x1, y1, w, color):
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy) or 1.0
    ox, oy = -dy / n * w / 2, dx / n * w / 2
    return Polygon([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)],
                   color)


def polyline(points, w, color):
    shapes = []
    for (a, b) in zip(points, points[1:]):
        shapes.append(line(a[0], a[1], b[0], b[1], w, color))
    for p in points[1:-1]:
        shapes.append(Ellipse(p[0], p[1], w / 2, w / 2, color))
    return shapes


def outlined(points, fill, edge, w=1.0):
    """A polygon filled with `fill` and edged with `edge` (`w` wide, centred on the edges)."""
    closed = points + [points[0]]
    return [Polygon(points, fill)] + polyline(closed, w, edge) + \
        [Ellipse(points[0][0], points[0][1], w / 2, w / 2, edge)]


# ---------------------------------------------------------------------------------------------
# Rasteriser


def render(shapes, design_w, design_h, out_w, out_h, samples=4):
    flat = []
    for s in shapes:
        flat.extend(s if isinstance(s, list) else [s])
    sx = design_w / out_w
    sy = design_h / out_h
    offsets = [(i + 0.5) / samples for i in range(samples)]
    n = samples * samples
    rows = []
    for py in range(out_h):
        row = bytearray()
        for px in range(out_w):
            x0, y0 = px * sx, py * sy
            x1, y1 = x0 + sx, y0 + sy
            live = [s for s in flat
                    if not (s.box[2] < x0 or s.box[0] > x1 or s.box[3] < y0 or s.box[1] > y1)]
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            if live:
                for oy in offsets:
                    y = y0 + oy * sy
                    for ox in offsets:
                        x = x0 + ox * sx
                        r = g = b = a = 0.0
                        for s in live:
                            if s.contains(x, y):
                                ca = s.color[3] / 255.0
                                r = s.color[0] * ca + r * (1 - ca)
                                g = s.color[1] * ca + g * (1 - ca)
                                b = s.color[2] * ca + b * (1 - ca)
                                a = ca + a * (1 - ca)
                        acc[0] += r
                        acc[1] += g
                        acc[2] += b
                        acc[3] += a
            a = acc[3] / n
            if a <= 0.0:
                row.extend((0, 0, 0, 0))
            else:
                row.extend((min(255, round(acc[0] / n / a)), min(255, round(acc[1] / n / a)),
                            min(255, round(acc[2] / n / a)), min(255, round(a * 255))))
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------------------------
# Palette

INK = "#3A3A3A"
PAPER = "#FFFFFF"
PAPER_EDGE = "#7A7A7A"
FOLDER = "#F2C14E"
FOLDER_DARK = "#C08A1E"
FOLDER_LIGHT = "#FBE08A"
GREEN = "#2E9E44"
GREEN_DARK = "#1F6E2F"
BLUE = "#2F6FD0"
BLUE_DARK = "#1D4C96"
RED = "#D83A2E"
ORANGE = "#F08A24"


def sheet(x0, y0, x1, y1, fold=4.0):
    """A sheet of paper with its top-right corner folded."""
    body = outlined([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], PAPER,
                    PAPER_EDGE)
    corner = outlined([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], "#E4E4E4",
                      PAPER_EDGE)
    return body + corner


# --- contents-tree icons, 16 x 15 -------------------------------------------------------------


def tree_new_sheet():
    shapes = sheet(3.5, 1.5, 12.5, 13.5)
    shapes += [rect(5.5, 6, 10.5, 7, "#B0B0B0"), rect(5.5, 8.5, 10.5, 9.5, "#B0B0B0"),
               rect(5.5, 11, 9, 12, "#B0B0B0")]
    # a small star: the sheet is new
    star = []
    cx, cy = 12.2, 3.2
    for i in range(10):
        r = 3.0 if i % 2 == 0 else 1.2
        ang = math.radians(-90 + i * 36)
        star.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    shapes.append(Polygon(star, "#F5B800"))
    return shapes


def tree_pencil():
    # a pencil lying from the lower left to the upper right
    def along(t, s):
        # point t along the axis (0 tip .. 1 end), s across it
        ax0, ay0, ax1, ay1 = 2.0, 13.5, 13.5, 2.0
        dx, dy = ax1 - ax0, ay1 - ay0
        n = math.hypot(dx, dy)
        ux, uy = dx / n, dy / n
        return (ax0 + dx * t - uy * s, ay0 + dy * t + ux * s)

    w = 2.4
    shapes = [Polygon([along(0.0, 0), along(0.2, w), along(0.2, -w)], "#F3D7A8"),
              Polygon([along(0.0, 0), along(0.08, w * 0.4), along(0.08, -w * 0.4)], INK),
              Polygon([along(0.2, w), along(0.78, w), along(0.78, -w), along(0.2, -w)], "#F2B705"),
              Polygon([along(0.2, 0.8), along(0.78, 0.8), along(0.78, -0.8), along(0.2, -0.8)],
                      "#D99A00"),
              Polygon([along(0.78, w), along(0.84, w), along(0.84, -w), along(0.78, -w)], "#A8A8A8"),
              Polygon([along(0.84, w), along(1.0, w), along(1.0, -w), along(0.84, -w)], "#E8798A")]
    return shapes


def folder_closed(x0, y0, x1, y1):
    tab = outlined([(x0, y0 + 1), (x0 + 1, y0), (x0 + 5, y0), (x0 + 6, y0 + 1.5),
                    (x0 + 6, y0 + 2.5), (x0, y0 + 2.5)], FOLDER_DARK, FOLDER_DARK)
    body = outlined([(x0, y0 + 2), (x1, y0 + 2), (x1, y1), (x0, y1)], FOLDER, FOLDER_DARK)
    shine = rect(x0 + 1, y0 + 3, x1 - 1, y0 + 4, FOLDER_LIGHT)
    return tab + body + [shine]


def tree_folder_checked():
    shapes = folder_closed(1.5, 2.5, 14.5, 13.0)
    shapes += polyline([(5.0, 8.2), (7.4, 10.6), (12.0, 5.2)], 2.4, "#FFFFFF")
    shapes += polyline([(5.0, 8.2), (7.4, 10.6), (12.0, 5.2)], 1.6, GREEN)
    return shapes


def tree_branching():
    edge = "#4A6A8A"
    shapes = polyline([(4.5, 4.0), (4.5, 11.5), (9.5, 11.5)], 1.2, edge)
    shapes += polyline([(4.5, 7.0), (9.5, 7.0)], 1.2, edge)
    shapes += [rect(1.5, 1.0, 7.5, 5.0, BLUE_DARK), rect(2.5, 2.0, 6.5, 4.0, "#6FA0E8")]
    shapes += [rect(9.0, 5.0, 14.5, 9.0, GREEN_DARK), rect(10.0, 6.0, 13.5, 8.0, "#7CCB8A")]
    shapes += [rect(9.0, 9.5, 14.5, 13.5, GREEN_DARK), rect(10.0, 10.5, 13.5, 12.5, "#7CCB8A")]
    return shapes


def tree_folder_open():
    x0, y0, x1, y1 = 1.0, 2.5, 15.0, 13.0
    back = outlined([(x0 + 0.5, y0 + 1), (x0 + 1.5, y0), (x0 + 5.5, y0), (x0 + 6.5, y0 + 1.5),
                     (x1 - 2, y0 + 1.5), (x1 - 2, y1), (x0 + 0.5, y1)], FOLDER_DARK, FOLDER_DARK)
    paper = [rect(x0 + 2.5, y0 + 2.5, x1 - 3.5, y1 - 3, PAPER)]
    front = outlined([(x0 + 3.2, y0 + 5.0), (x1, y0 + 5.0), (x1 - 2.5, y1), (x0 + 0.5, y1)], FOLDER,
                     FOLDER_DARK)
    return back + paper + front


def tree_question_sheet():
    shapes = sheet(3.5, 1.5, 12.5, 13.5)
    q = Ellipse(8.0, 6.2, 2.8, 2.8, BLUE, inner=0.45, a0=150, a1=90)
    shapes.append(q)
    shapes.append(rect(7.2, 8.0, 8.8, 10.0, BLUE))
    shapes.append(Ellipse(8.0, 11.6, 1.0, 1.0, BLUE))
    return shapes


# --- tool-bar pictures, 16 x 16 ----------------------------------------------------------------


def letter_b(color):
    # an upright bold B made of a stem and two bowls
    return [rect(3.5, 2.0, 6.8, 14.0, color),
            Ellipse(8.6, 5.0, 4.2, 3.0, color, inner=0.36),
            Ellipse(9.0, 10.9, 4.6, 3.1, color, inner=0.38),
            rect(5.0, 2.0, 8.6, 3.9, color), rect(5.0, 12.0, 9.0, 14.0, color),
            rect(5.0, 7.2, 9.0, 8.9, color)]


def tb_bold():
    return letter_b("#202020")


def tb_back_color():
    bucket = outlined([(1.5, 6.5), (7.0, 1.0), (12.5, 6.5), (7.0, 12.0)], "#EDEDED", INK, 1.0)
    paint = [Polygon([(2.3, 6.5), (11.7, 6.5), (7.0, 11.2)], "#3FA7D6"),
             Ellipse(13.6, 9.6, 1.5, 2.1, "#3FA7D6")]
    handle = [line(7.0, 1.0, 7.0, 6.5, 1.0, INK)]
    bar = rect(1.0, 13.0, 15.0, 16.0, "#3FA7D6")
    return bucket + paint + handle + [bar]


def tb_font_color():
    a = Polygon([(1.8, 12.0), (6.6, 0.8), (9.4, 0.8), (14.2, 12.0), (11.4, 12.0), (10.3, 9.2),
                 (5.7, 9.2), (4.6, 12.0)], "#202020")
    hole = Polygon([(6.5, 7.0), (9.5, 7.0), (8.0, 3.3)], (255, 255, 255, 255))
    bar = rect(1.0, 13.0, 15.0, 16.0, RED)
    return [a, hole, bar]


def arrow(direction, color, dark):
    if direction == "left":
        pts = [(1.0, 8.0), (8.0, 1.5), (8.0, 5.0), (15.0, 5.0), (15.0, 11.0), (8.0, 11.0),
               (8.0, 14.5)]
    else:
        pts = [(15.0, 8.0), (8.0, 1.5), (8.0, 5.0), (1.0, 5.0), (1.0, 11.0), (8.0, 11.0),
               (8.0, 14.5)]
    return outlined(pts, color, dark, 1.0)


def tb_prior():
    return arrow("left", "#4CB05E", GREEN_DARK)


def tb_next():
    return arrow("right", "#4CB05E", GREEN_DARK)


def tb_full_screen():
    shapes = frame(1.0, 2.0, 15.0, 14.0, INK, 1.0) + [rect(2.0, 3.0, 14.0, 13.0, "#DDE8F7")]
    for (cx, cy, sx, sy) in ((2.5, 3.5, 1, 1), (13.5, 3.5, -1, 1), (2.5, 12.5, 1, -1),
                             (13.5, 12.5, -1, -1)):
        shapes.append(Polygon([(cx, cy), (cx + 4.5 * sx, cy), (cx, cy + 4.5 * sy)], BLUE))
    return shapes


def gear(cx, cy, r, teeth, color, hole="#FFFFFF"):
    shapes = [Ellipse(cx, cy, r * 0.78, r * 0.78, color)]
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        w = r * 0.22
        pts = [(cx + ux * r * 0.6 + vx * w, cy + uy * r * 0.6 + vy * w),
               (cx + ux * r + vx * w * 0.8, cy + uy * r + vy * w * 0.8),
               (cx + ux * r - vx * w * 0.8, cy + uy * r - vy * w * 0.8),
               (cx + ux * r * 0.6 - vx * w, cy + uy * r * 0.6 - vy * w)]
        shapes.append(Polygon(pts, color))
    shapes.append(Ellipse(cx, cy, r * 0.3, r * 0.3, hole))
    return shapes


def tb_pagination():
    shapes = sheet(1.5, 0.5, 11.5, 13.5, 3.0)
    for y in (3.5, 5.5):
        shapes.append(rect(3.0, y, 8.5, y + 1, "#9A9A9A"))
    for x in (2.5, 5.0, 7.5, 10.0):
        shapes.append(rect(x, 7.5, x + 1.5, 8.5, RED))
    shapes.append(rect(3.0, 10.0, 8.5, 11.0, "#9A9A9A"))
    shapes += gear(11.8, 11.8, 4.1, 8, "#6B6B6B", "#FFFFFF")
    return shapes


def tb_page_scroll(up):
    shapes = sheet(2.5, 0.5, 13.5, 15.5, 3.0)
    for k in (0, 4):
        if up:
            y = 4.0 + k
            pts = [(8.0, y), (11.5, y + 3.5), (10.0, y + 3.5), (8.0, y + 1.6), (6.0, y + 3.5),
                   (4.5, y + 3.5)]
        else:
            y = 12.0 - k
            pts = [(8.0, y), (11.5, y - 3.5), (10.0, y - 3.5), (8.0, y - 1.6), (6.0, y - 3.5),
                   (4.5, y - 3.5)]
        shapes.append(Polygon(pts, BLUE))
    return shapes


def tb_page_up():
    return tb_page_scroll(True)


def tb_page_down():
    return tb_page_scroll(False)


def tb_novel_info():
    cover = outlined([(2.0, 1.0), (13.0, 1.0), (13.0, 15.0), (2.0, 15.0)], "#B5452F", "#7A2A1B")
    spine = rect(2.0, 1.0, 4.0, 15.0, "#7A2A1B")
    pages = rect(12.5, 2.0, 14.0, 14.0, "#F2EAD3")
    dot = Ellipse(8.5, 4.6, 1.3, 1.3, "#FFFFFF")
    stem = rect(7.3, 6.8, 9.7, 12.8, "#FFFFFF")
    return cover + [pages, spine, dot, stem]


def tb_reset():
    ring = Ellipse(8.0, 8.5, 6.0, 6.0, GREEN, inner=0.58, a0=320, a1=250)
    head = Polygon([(7.2, 0.2), (12.0, 2.8), (7.2, 5.6)], GREEN)
    return [ring, head]


def tb_speech():
    body = outlined([(1.5, 5.5), (4.5, 5.5), (8.5, 1.5), (8.5, 14.5), (4.5, 10.5), (1.5, 10.5)],
                    "#7A8FA6", "#3E4E60")
    waves = [Ellipse(8.5, 8.0, 3.6, 3.6, BLUE, inner=0.62, a0=300, a1=60),
             Ellipse(8.5, 8.0, 6.6, 6.6, BLUE, inner=0.78, a0=305, a1=55)]
    return body + waves


def tb_listen():
    # headphones: the novel read aloud
    band = Ellipse(8.0, 9.0, 6.6, 7.0, INK, inner=0.78, a0=180, a1=360)
    cups = outlined([(1.2, 8.5), (4.8, 8.5), (4.8, 14.8), (1.2, 14.8)], BLUE, BLUE_DARK, 0.8) + \
        outlined([(11.2, 8.5), (14.8, 8.5), (14.8, 14.8), (11.2, 14.8)], BLUE, BLUE_DARK, 0.8)
    return [band] + cups


def tb_pause():
    return outlined([(3.0, 2.0), (6.5, 2.0), (6.5, 14.0), (3.0, 14.0)], ORANGE, "#A85A10", 0.8) + \
        outlined([(9.5, 2.0), (13.0, 2.0), (13.0, 14.0), (9.5, 14.0)], ORANGE, "#A85A10", 0.8)


def tb_resume():
    return outlined([(3.5, 1.5), (14.0, 8.0), (3.5, 14.5)], "#4CB05E", GREEN_DARK, 0.9)


def tb_stop():
    return outlined([(2.5, 2.5), (13.5, 2.5), (13.5, 13.5), (2.5, 13.5)], RED, "#8E2118", 0.9)


# --- program icon (the butterfly of the tray), 48 x 48 design ----------------------------------


def butterfly():
    shapes = []
    wing_edge = "#5A2A0A"

    def wing(points, fill, spots):
        out = outlined(points, fill, wing_edge, 2.0)
        return out + spots

    up_l = [(23.0, 21.0), (17.0, 9.0), (10.0, 4.0), (3.5, 5.0), (2.5, 12.0), (6.0, 20.0),
            (13.0, 25.0), (22.0, 25.0)]
    lo_l = [(22.5, 26.0), (12.0, 27.0), (6.5, 32.0), (7.0, 40.0), (12.0, 43.5), (17.5, 41.0),
            (22.0, 33.0)]
    mirror = lambda pts: [(48.0 - x, y) for (x, y) in pts]
    shapes += wing(up_l, "#F39A1E", [Ellipse(9.5, 11.0, 3.2, 3.2, "#FFF1C2"),
                                     Ellipse(15.5, 18.5, 2.4, 2.4, "#FFF1C2")])
    shapes += wing(mirror(up_l), "#F39A1E", [Ellipse(38.5, 11.0, 3.2, 3.2, "#FFF1C2"),
                                             Ellipse(32.5, 18.5, 2.4, 2.4, "#FFF1C2")])
    shapes += wing(lo_l, "#2F7FD8", [Ellipse(13.0, 36.0, 2.6, 2.6, "#CFE6FF")])
    shapes += wing(mirror(lo_l), "#2F7FD8", [Ellipse(35.0, 36.0, 2.6, 2.6, "#CFE6FF")])
    shapes.append(Ellipse(24.0, 28.0, 2.6, 12.0, "#3B2414"))
    shapes.append(Ellipse(24.0, 15.5, 3.0, 3.0, "#3B2414"))
    shapes += polyline([(23.0, 13.5), (20.0, 6.0), (16.5, 2.5)], 1.4, "#3B2414")
    shapes += polyline([(25.0, 13.5), (28.0, 6.0), (31.5, 2.5)], 1.4, "#3B2414")
    shapes.append(Ellipse(16.5, 2.8, 1.6, 1.6, "#3B2414"))
    shapes.append(Ellipse(31.5, 2.8, 1.6, 1.6, "#3B2414"))
    return shapes


def butterfly_small():
    """The 16-pixel butterfly: fewer, bolder shapes on a 16 grid."""
    e = "#5A2A0A"
    up_l = [(7.6, 7.0), (5.0, 2.5), (1.5, 1.5), (0.8, 4.5), (2.5, 7.8), (7.2, 8.4)]
    lo_l = [(7.4, 8.8), (3.5, 9.2), (2.0, 12.0), (3.5, 14.6), (6.2, 13.5), (7.5, 11.0)]
    mirror = lambda pts: [(16.0 - x, y) for (x, y) in pts]
    shapes = outlined(up_l, "#F39A1E", e, 0.9) + outlined(mirror(up_l), "#F39A1E", e, 0.9)
    shapes += outlined(lo_l, "#2F7FD8", e, 0.9) + outlined(mirror(lo_l), "#2F7FD8", e, 0.9)
    shapes.append(Ellipse(8.0, 9.0, 1.1, 5.0, "#3B2414"))
    shapes += polyline([(7.6, 4.5), (6.0, 1.0)], 0.8, "#3B2414")
    shapes += polyline([(8.4, 4.5), (10.0, 1.0)], 0.8, "#3B2414")
    return shapes


# --- loading picture, 48 x 48 ------------------------------------------------------------------


def loading():
    shapes = []
    # an open book
    left = outlined([(4.0, 16.0), (14.0, 13.0), (23.5, 16.5), (23.5, 40.0), (14.0, 37.0),
                     (4.0, 40.0)], "#FFFFFF", "#6B5B45", 1.6)
    right = outlined([(24.5, 16.5), (34.0, 13.0), (44.0, 16.0), (44.0, 40.0), (34.0, 37.0),
                      (24.5, 40.0)], "#FFFFFF", "#6B5B45", 1.6)
    shapes += [Polygon([(2.0, 18.0), (24.0, 18.0), (46.0, 18.0), (46.0, 43.0), (24.0, 43.0),
                        (2.0, 43.0)], "#B5452F")]
    shapes += left + right
    for i in range(4):
        y = 21.0 + i * 4.0
        shapes.append(line(7.5, y, 20.5, y + 1.2, 1.2, "#A9A9A9"))
        shapes.append(line(27.5, y + 1.2, 40.5, y, 1.2, "#A9A9A9"))
    # a ring of dots above it, darker towards the head of the turn
    for i in range(8):
        a = math.radians(-90 + i * 45)
        c = 80 + i * 20
        shapes.append(Ellipse(24.0 + 7.5 * math.cos(a), 7.5 + 5.5 * math.sin(a), 1.8, 1.8,
                              (c // 3, c // 2, min(255, c + 40), 255)))
    return shapes


# ---------------------------------------------------------------------------------------------

TREE = [("tree0", tree_new_sheet), ("tree1", tree_pencil), ("tree2", tree_folder_checked),
        ("tree3", tree_branching), ("tree4", tree_folder_open), ("tree5", tree_question_sheet)]

# by picture number of the tool bar's image list
TOOLBAR = [tb_bold, tb_back_color, tb_font_color, tb_prior, tb_next, tb_full_screen, tb_pagination,
           tb_page_up, tb_page_down, tb_novel_info, tb_reset, tb_speech, tb_listen, tb_pause,
           tb_resume, tb_stop]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "resources", "icons")
    os.makedirs(out, exist_ok=True)
    files = []

    def emit(name, shapes, dw, dh, w, h, samples=4):
        write_png(os.path.join(out, name), w, h, render(shapes, dw, dh, w, h, samples))
        files.append(name)

    for name, fn in TREE:
        emit(name + ".png", fn(), 16, 15, 16, 15)
        emit(name + "@2x.png", fn(), 16, 15, 32, 30)
    for n, fn in enumerate(TOOLBAR):
        emit("toolbar%d.png" % n, fn(), 16, 16, 16, 16)
        emit("toolbar%d@2x.png" % n, fn(), 16, 16, 32, 32)
    emit("app16.png", butterfly_small(), 16, 16, 16, 16)
    emit("app32.png", butterfly(), 48, 48, 32, 32)
    emit("app48.png", butterfly(), 48, 48, 48, 48)
    emit("loading.png", loading(), 48, 48, 48, 48)

    with open(os.path.join(out, "icons.qrc"), "w", encoding="utf-8", newline="\n") as f:
        f.write("<!DOCTYPE RCC>\n<!-- written by tools/gen_icons.py -->\n<RCC version=\"1.0\">\n")
        f.write("  <qresource prefix=\"/icons\">\n")
        for name in files:
            f.write("    <file>%s</file>\n" % name)
        f.write("  </qresource>\n</RCC>\n")
    print("wrote %d pictures to %s" % (len(files), out), file=sys.stderr)


if __name__ == "__main__":
    main()
