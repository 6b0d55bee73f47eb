#!/usr/bin/env python3
"""Draws the check-box and combo-box pictures that style.css names.

Run once from this folder; the PNGs are committed next to the script.
Plain Python (zlib only), so it needs nothing installed.
"""
import struct
import zlib

SIZE = 13


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in pixels)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def check_box(border, top, bottom, mark):
    rows = []
    for y in range(SIZE):
        t = y / (SIZE - 1)
        fill = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        row = []
        for x in range(SIZE):
            edge = x in (0, SIZE - 1) or y in (0, SIZE - 1)
            corner = x in (0, SIZE - 1) and y in (0, SIZE - 1)
            if corner:
                row.append((0, 0, 0, 0))
            elif edge:
                row.append(border + (255,))
            else:
                row.append(fill)
        rows.append(row)
    if mark:
        # A tick from the lower left to the upper right, two pixels thick.
        points = [(3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4)]
        for x, y in points:
            for dy in (0, 1):
                rows[y + dy][x] = mark + (255,)
    return rows


STATES = {
    "": ((31, 31, 31), (110, 110, 110), (70, 70, 70), (235, 235, 235)),
    "_hover": ((191, 191, 207), (135, 135, 145), (95, 95, 105), (255, 255, 255)),
    "_pressed": ((15, 15, 15), (60, 60, 66), (90, 90, 96), (200, 200, 210)),
    "_disabled": ((63, 63, 63), (90, 90, 90), (80, 80, 80), (140, 140, 140)),
}


def arrow(colour):
    width, height = 9, 6
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            inside = y <= 4 and y <= x <= width - 1 - y
            row.append(colour + (255,) if inside else (0, 0, 0, 0))
        rows.append(row)
    return width, height, rows


def main():
    for suffix, (border, top, bottom, mark) in STATES.items():
        write_png("checkbox_unchecked%s.png" % suffix, SIZE, SIZE, check_box(border, top, bottom, None))
        write_png("checkbox_checked%s.png" % suffix, SIZE, SIZE, check_box(border, top, bottom, mark))
    w, h, rows = arrow((209, 209, 209))
    write_png("combobox_downarrow.png", w, h, rows)
    w, h, rows = arrow((255, 255, 255))
    write_png("combobox_downarrow_on.png", w, h, rows)


if __name__ == "__main__":
    main()
