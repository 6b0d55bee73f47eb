#!/usr/bin/env python3
"""Draws the splash picture varnelostartup.png, which the start page shows too.

Run once from this folder; the PNG is committed next to the script. A dusk
landscape of strong contrasts (sky, sun, hills, lake with reflection): the
kind of scene the program is made for, with the product name in a small
pixel font. A bright band at the bottom carries the splash message, which the
program draws in dark blue at the bottom right.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "styles"))
from make_pictures import write_png  # noqa: E402

WIDTH = 480
HEIGHT = 270
HORIZON = 170
SUN = (330.0, 120.0, 26.0)
BAND = 24
TITLE = "VARNELO ORVANTA"
TITLE_SCALE = 3
TITLE_POS = (24, 22)

# 5 x 7 pixel glyphs of the letters the title needs.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    " ": ["00000"] * 7,
}


def title_pixel(x, y):
    gx = (x - TITLE_POS[0]) // TITLE_SCALE
    gy = (y - TITLE_POS[1]) // TITLE_SCALE
    if x < TITLE_POS[0] or y < TITLE_POS[1] or gy >= 7:
        return False
    index, column = divmod(gx, 6)
    if index >= len(TITLE) or column >= 5:
        return False
    return GLYPHS[TITLE[index]][gy][column] == "1"


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def sky(x, y):
    t = y / HORIZON
    colour = mix((24, 40, 92), (250, 170, 90), t ** 1.6)
    dx, dy = x - SUN[0], y - SUN[1]
    d = math.sqrt(dx * dx + dy * dy)
    glow = math.exp(-max(0.0, d - SUN[2]) / 55.0)
    colour = mix(colour, (255, 236, 170), glow * 0.85)
    if d <= SUN[2]:
        colour = (255, 248, 214)
    return colour


def hill_height(x, scale, phase, base):
    return base - scale * (0.55 * math.sin(x / 61.0 + phase) + 0.3 * math.sin(x / 23.0 + 2 * phase)
                           + 0.15 * math.sin(x / 9.0 + 3 * phase))


def pixel(x, y):
    if y >= HEIGHT - BAND:
        return mix((236, 232, 224), (214, 208, 200), (y - (HEIGHT - BAND)) / BAND)
    if title_pixel(x, y):
        return (250, 246, 236)
    far = hill_height(x, 16.0, 0.7, HORIZON - 22)
    near = hill_height(x, 22.0, 2.1, HORIZON - 4)
    if y < HORIZON:
        if y >= near:
            return mix((30, 26, 44), (48, 36, 52), (y - near) / 30.0)
        if y >= far:
            return mix((82, 64, 96), (110, 80, 104), (y - far) / 25.0)
        return sky(x, y)
    # The lake mirrors the sky, darker and rippled.
    depth = (y - HORIZON) / (HEIGHT - BAND - HORIZON)
    ripple = 2.5 * math.sin(y * 0.9 + x * 0.05)
    mirrored = int(2 * HORIZON - y - 1 + ripple)
    mirrored = max(0, min(HORIZON - 1, mirrored))
    colour = pixel(x, mirrored) if mirrored < HORIZON else (0, 0, 0)
    return mix(colour, (20, 30, 60), 0.25 + 0.5 * depth)


def main():
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            r, g, b = pixel(x, y)
            row.append((int(r), int(g), int(b), 255))
        rows.append(row)
    write_png("varnelostartup.png", WIDTH, HEIGHT, rows)


if __name__ == "__main__":
    main()
