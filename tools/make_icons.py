#!/usr/bin/env python3
"""Draws the program icon: a rounded dark square with a yellow bar and a white T over two
ports, the gateway joining two buses. Writes data/icons/tessaro.svg and PNGs at the hicolor
sizes. Run from the repository root after changing the drawing; the outputs are committed."""
import struct
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
DARK = (0x2E, 0x3B, 0x42)
YELLOW = (0xF5, 0xDA, 0x5A)
WHITE = (0xFF, 0xFF, 0xFF)

# Shapes in a 256 x 256 design space: (kind, colour, x0, y0, x1, y1, radius)
SHAPES = [
    ("rrect", DARK, 8, 8, 248, 248, 44),
    ("rrect", YELLOW, 8, 196, 248, 248, 0),
    ("rrect", WHITE, 52, 52, 204, 88, 8),
    ("rrect", WHITE, 110, 52, 146, 176, 8),
    ("rrect", DARK, 40, 208, 96, 236, 6),
    ("rrect", DARK, 160, 208, 216, 236, 6),
]


def inside(shape, x, y):
    _, _, x0, y0, x1, y1, r = shape
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def clip_to_base(x, y):
    return inside(SHAPES[0], x, y)


def render(size):
    samples = 4
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * 256 / size
                    y = (py + (sy + 0.5) / samples) * 256 / size
                    if not clip_to_base(x, y):
                        continue
                    colour = None
                    for shape in SHAPES:
                        if inside(shape, x, y):
                            colour = shape[1]
                    acc[0] += colour[0]
                    acc[1] += colour[1]
                    acc[2] += colour[2]
                    acc[3] += 1
            n = samples * samples
            if acc[3]:
                row += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                              round(255 * acc[3] / n)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def svg():
    def hexc(c):
        return "#%02X%02X%02X" % c
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
             '<defs><clipPath id="base"><rect x="8" y="8" width="240" height="240" rx="44"/></clipPath></defs>',
             '<g clip-path="url(#base)">']
    for _, colour, x0, y0, x1, y1, r in SHAPES:
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="%s"/>'
                     % (x0, y0, x1 - x0, y1 - y0, r, hexc(colour)))
    parts.append("</g></svg>\n")
    return "\n".join(parts)


if __name__ == "__main__":
    for size in SIZES:
        with open("data/icons/tessaro-%d.png" % size, "wb") as f:
            f.write(render(size))
    with open("data/icons/tessaro.svg", "w") as f:
        f.write(svg())
