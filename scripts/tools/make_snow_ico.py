#!/usr/bin/env python3
"""Draws the program's snowflake (the default icon of list rows) and writes it
as a Windows ICO file with 16x16 and 32x32 images (32-bit BMP entries)."""
import math
import struct
import sys


def snowflake(size):
    c = (size - 1) / 2.0
    r = size * 0.46
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def plot(x, y, colour):
        xi, yi = int(round(x)), int(round(y))
        if 0 <= xi < size and 0 <= yi < size:
            pixels[yi][xi] = colour

    def line(x0, y0, x1, y1, colour):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            plot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, colour)

    blue = (200, 120, 30, 255)  # BGRA: a steel blue
    for k in range(6):
        a = math.pi / 3 * k
        ex, ey = c + r * math.cos(a), c + r * math.sin(a)
        line(c, c, ex, ey, blue)
        for f in (0.55, 0.8):
            bx, by = c + r * f * math.cos(a), c + r * f * math.sin(a)
            for s in (-1, 1):
                b = a + s * math.pi / 4
                line(bx, by, bx + r * 0.22 * math.cos(b), by + r * 0.22 * math.sin(b), blue)
    return pixels


def bmp_entry(size):
    pixels = snowflake(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes(p) for row in reversed(pixels) for p in row)
    mask_row = ((size + 31) // 32) * 4
    and_mask = b''
    for row in reversed(pixels):
        bits = bytearray(mask_row)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        and_mask += bytes(bits)
    return header + xor + and_mask


def main(path):
    images = [bmp_entry(s) for s in (16, 32)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((16, 32), images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1])
