#!/usr/bin/env python3
"""Draws the thirteen mouse-cursor pictures (Cursor_<name>.png).

Run once from this folder; the PNGs are committed next to the script. Each
shape is drawn twice, a black outline under a white body, so that it shows
on dark and bright pictures alike. Hot spots (set in the program): the tip at
the top left, the pipette's tip at the bottom left, hands and the drag arrows
at (8, 8), the cross at its centre.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "styles"))
from make_pictures import write_png  # noqa: E402

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (150, 150, 150, 255)
CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.rows = [[CLEAR] * width for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def disc(self, cx, cy, radius, colour):
        r = int(math.ceil(radius))
        for y in range(int(cy) - r, int(cy) + r + 1):
            for x in range(int(cx) - r, int(cx) + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.dot(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1.0):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2.0, colour)

    def polygon(self, points, colour):
        for y in range(self.height):
            for x in range(self.width):
                if inside(points, x + 0.5, y + 0.5):
                    self.dot(x, y, colour)

    def save(self, name):
        write_png("Cursor_%s.png" % name, self.width, self.height, self.rows)


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def outlined_lines(canvas, segments, width):
    for colour, w in ((BLACK, width + 2), (WHITE, width)):
        for x0, y0, x1, y1 in segments:
            canvas.line(x0, y0, x1, y1, colour, w)


def outlined_polygon(canvas, points):
    canvas.polygon(points, BLACK)
    shrunk = shrink(points, 1.2)
    canvas.polygon(shrunk, WHITE)


def shrink(points, amount):
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    out = []
    for x, y in points:
        d = math.hypot(x - cx, y - cy) or 1.0
        out.append((x - (x - cx) / d * amount, y - (y - cy) / d * amount))
    return out


def arrow():
    c = Canvas(32, 32)
    outlined_polygon(c, [(0, 0), (0, 17), (4.5, 13), (8, 20), (11, 19), (7.5, 12), (13, 12)])
    return c


def tool(body, stamp):
    """A tool whose working end is the top-left corner; stamps carry a plus."""
    c = Canvas(32, 32)
    body(c)
    if stamp:
        outlined_lines(c, [(20, 25, 28, 25), (24, 21, 24, 29)], 2)
    return c


def brush(c):
    outlined_lines(c, [(9, 9, 22, 22)], 3)
    outlined_polygon(c, [(0, 0), (9, 3), (11, 7), (7, 11), (3, 9)])


def smooth(c):
    c.disc(5, 5, 5.5, BLACK)
    c.disc(5, 5, 4.2, GREY)
    c.disc(5, 5, 2.2, WHITE)
    outlined_lines(c, [(9, 9, 20, 20)], 2)


def eraser(c):
    outlined_polygon(c, [(0, 0), (8, 0), (20, 12), (12, 20), (0, 8)])
    c.line(4, 12, 12, 4, GREY, 1.5)


def deghost(c):
    ghost = [(1, 14), (1, 5), (3, 1), (8, 0), (13, 1), (15, 5), (15, 14), (12, 12), (8, 15), (4, 12)]
    outlined_polygon(c, ghost)
    c.disc(5.5, 6, 1.3, BLACK)
    c.disc(10.5, 6, 1.3, BLACK)
    outlined_lines(c, [(0, 0, 3, 3)], 1)


def pipette():
    c = Canvas(32, 32)
    outlined_lines(c, [(1, 30, 16, 15)], 3)
    c.disc(21, 10, 6.5, BLACK)
    c.disc(21, 10, 5, GREY)
    return c


def hand(open_fingers):
    c = Canvas(17, 17)
    if open_fingers:
        outlined_lines(c, [(4, 2, 5, 9), (7, 1, 7, 8), (10, 1, 10, 8), (13, 3, 12, 9), (2, 9, 4, 11)], 2)
    c.disc(8.5, 10.5, 6, BLACK)
    c.disc(8.5, 10.5, 4.7, WHITE)
    if not open_fingers:
        for x in (5, 8, 11):
            c.line(x, 6, x, 8, BLACK, 1)
    return c


def cross():
    c = Canvas(15, 15)
    outlined_lines(c, [(7, 0, 7, 14), (0, 7, 14, 7)], 1)
    return c


def drag_direction():
    c = Canvas(17, 17)
    outlined_lines(c, [(8, 1, 8, 15), (1, 8, 15, 8)], 1)
    for tip, wings in (((8, 0), ((5, 3), (11, 3))), ((8, 16), ((5, 13), (11, 13))),
                       ((0, 8), ((3, 5), (3, 11))), ((16, 8), ((13, 5), (13, 11)))):
        c.polygon([tip, wings[0], wings[1]], BLACK)
    return c


def main():
    arrow().save("Arrow")
    pipette().save("Pipette")
    hand(False).save("ClosedHand")
    hand(True).save("OpenHand")
    cross().save("Cross")
    tool(brush, False).save("Paint")
    tool(brush, True).save("PaintStamp")
    tool(smooth, False).save("Smooth")
    tool(smooth, True).save("SmoothStamp")
    tool(deghost, False).save("DeGhost")
    tool(eraser, False).save("Clear")
    tool(eraser, True).save("ClearStamp")
    drag_direction().save("DragDirection")


if __name__ == "__main__":
    main()
