#!/usr/bin/env python3
"""Draws Filmstreifen.png, the film strip that runs along the top and bottom
edges of the preview while an animation plays.

Run once from this folder; the PNG is committed next to the script. One frame
of a strip of 35 mm film, 24 x 18 pixels: a black band with one rounded
sprocket hole, so that copies placed side by side join without a seam.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "styles"))
from make_pictures import write_png  # noqa: E402

WIDTH = 24
HEIGHT = 18
HOLE = (8, 5, 16, 13)  # left, top, right, bottom (exclusive)
FILM = (18, 16, 14, 235)
HOLE_COLOUR = (236, 232, 220, 255)
EDGE = (70, 64, 58, 245)


def pixel(x, y):
    left, top, right, bottom = HOLE
    inside = left <= x < right and top <= y < bottom
    corner = (x in (left, right - 1)) and (y in (top, bottom - 1))
    if inside and not corner:
        return HOLE_COLOUR
    if y in (0, HEIGHT - 1):
        return EDGE
    return FILM


def main():
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    write_png("Filmstreifen.png", WIDTH, HEIGHT, rows)


if __name__ == "__main__":
    main()
