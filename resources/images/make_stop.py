#!/usr/bin/env python3
"""Draws Stop-256.png, the stop sign that a cancelled calculation shows.

Run once from this folder; the PNG is committed next to the script. A red
octagon with a white rim and the word STOP in a blocky pixel font, on black
(black pixels are left out when the sign is laid over a picture).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "styles"))
from make_pictures import write_png  # noqa: E402

SIZE = 256
RIM = 120.0
FACE = 110.0
SCALE = 8
GLYPHS = {
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
}
WORD = "STOP"


def inside_octagon(x, y, inradius):
    ax, ay = abs(x), abs(y)
    return ax <= inradius and ay <= inradius and (ax + ay) / math.sqrt(2.0) <= inradius


def letter_pixel(x, y):
    width = (len(WORD) * 6 - 1) * SCALE
    left = (SIZE - width) // 2
    top = (SIZE - 7 * SCALE) // 2
    gx, gy = (x - left) // SCALE, (y - top) // SCALE
    if x < left or y < top or gy >= 7:
        return False
    index, column = divmod(gx, 6)
    if index >= len(WORD) or column >= 5:
        return False
    return GLYPHS[WORD[index]][gy][column] == "1"


def pixel(x, y):
    cx, cy = x - SIZE / 2 + 0.5, y - SIZE / 2 + 0.5
    if not inside_octagon(cx, cy, RIM):
        return (0, 0, 0, 255)
    if not inside_octagon(cx, cy, FACE) or letter_pixel(x, y):
        return (255, 255, 255, 255)
    return (200, 16, 24, 255)


def main():
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    write_png("Stop-256.png", SIZE, SIZE, rows)


if __name__ == "__main__":
    main()
