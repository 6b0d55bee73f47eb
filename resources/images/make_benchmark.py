#!/usr/bin/env python3
"""Draws the benchmark's pictures: Benchmark1.png and Tacho.png.

Run once from this folder; the PNGs are committed next to the script.
Benchmark1.png is 2560 x 512: five photo-like panels of 512 x 512 side by
side (dusk over hills, a stone wall, foliage, a coloured market awning, a
harbour at noon), one for each phase of the benchmark, with edges, texture
and colour for its kernels to work on. Tacho.png is the 63 x 63 speedometer
dial the window draws its needle over.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "styles"))
from make_pictures import write_png  # noqa: E402

PANEL = 512


def clamp(v):
    return max(0, min(255, int(v)))


def noise(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFF) / 255.0 - 0.5


def dusk(x, y):
    horizon = 300 + 40 * math.sin(x / 70.0) + 15 * math.sin(x / 23.0)
    if y < horizon:
        t = y / horizon
        r, g, b = 40 + 210 * t, 50 + 120 * t, 110 - 20 * t
        d = math.hypot(x - 360, y - 220)
        if d < 40:
            return (255, 240, 200)
        glow = math.exp(-d / 90.0)
        return (r + 80 * glow, g + 70 * glow, b + 40 * glow)
    t = (y - horizon) / (PANEL - horizon)
    return (30 + 30 * t + 20 * noise(x, y, 1), 45 + 40 * t + 20 * noise(x, y, 2), 25 + 10 * t)


def wall(x, y):
    row = y // 48
    shift = 40 if row % 2 else 0
    bx, by = (x + shift) % 96, y % 48
    mortar = bx < 4 or by < 4
    if mortar:
        return (190, 185, 170)
    shade = 20 * math.sin((x + shift) // 96 * 1.7 + row * 2.3)
    grain = 30 * noise(x, y, 3)
    return (150 + shade + grain, 95 + shade / 2 + grain, 70 + grain)


def foliage(x, y):
    v = math.sin(x / 9.0 + math.sin(y / 17.0) * 3) * math.cos(y / 11.0 + math.sin(x / 29.0) * 2)
    light = 0.5 + 0.5 * math.sin((x + y) / 120.0)
    return (40 + 60 * light + 30 * v, 90 + 110 * light + 50 * v, 30 + 30 * v + 20 * noise(x, y, 4))


def awning(x, y):
    stripe = (x // 40) % 4
    colours = [(220, 40, 50), (250, 210, 60), (40, 120, 200), (250, 250, 245)]
    r, g, b = colours[stripe]
    fold = 0.75 + 0.25 * math.cos(x * math.pi / 40.0)
    sag = 1.0 - 0.3 * (y / PANEL)
    return (r * fold * sag, g * fold * sag, b * fold * sag)


def harbour(x, y):
    if y < 200:
        t = y / 200.0
        return (120 + 80 * t, 170 + 60 * t, 240 - 10 * t)
    if y < 260:
        house = (x // 64) % 5
        tones = [(230, 200, 150), (200, 90, 70), (240, 240, 230), (120, 160, 200), (210, 170, 90)]
        r, g, b = tones[house]
        window = (x % 64) in range(20, 34) and y % 30 > 12
        return (r * 0.4, g * 0.4, b * 0.4) if window else (r, g, b)
    wave = math.sin(x / 13.0 + y / 5.0) * math.sin(y / 7.0)
    return (20 + 30 * wave, 80 + 40 * wave, 120 + 50 * wave)


PANELS = [dusk, wall, foliage, awning, harbour]


def benchmark_pixels():
    rows = []
    for y in range(PANEL):
        row = []
        for x in range(PANEL * len(PANELS)):
            r, g, b = PANELS[x // PANEL](x % PANEL, y)
            row.append((clamp(r), clamp(g), clamp(b), 255))
        rows.append(row)
    return rows


def tacho_pixels(size=63):
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            d = math.hypot(dx, dy)
            angle = math.degrees(math.atan2(dx, -dy))  # 0 up, clockwise positive
            if d > c:
                row.append((0, 0, 0, 0))
            elif d > c - 2:
                row.append((200, 200, 200, 255))
            elif d > c - 8 and abs(angle) <= 120 and abs(angle) % 30 < 3:
                row.append((240, 240, 240, 255))
            elif d > c - 5 and abs(angle) <= 120:
                h = (angle + 120) / 120.0  # red, yellow, green along the scale
                r, g = (255, 255 * h) if h < 1 else (255 * (2 - h), 255)
                row.append((clamp(r), clamp(g), 0, 255))
            else:
                row.append((24, 24, 24, 230))
        rows.append(row)
    return rows


def main():
    write_png("Benchmark1.png", PANEL * len(PANELS), PANEL, benchmark_pixels())
    write_png("Tacho.png", 63, 63, tacho_pixels())


if __name__ == "__main__":
    main()
