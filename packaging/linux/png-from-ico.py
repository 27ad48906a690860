#!/usr/bin/env python3
"""Writes each 32-bit image of a Windows icon as a PNG, for the Linux desktop's icon theme.

    packaging/linux/png-from-ico.py app/win32/Packwell.ico packaging/linux/icons

gives icons/16.png, icons/32.png, ... The Windows icon is the one source of the picture; run this
again when it changes.
"""
import os
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, rows):
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def images(ico):
    _, kind, count = struct.unpack("<HHH", ico[:6])
    if kind != 1:
        sys.exit("not an icon")
    for i in range(count):
        _, _, _, _, _, bits, size, offset = struct.unpack("<BBBBHHII", ico[6 + 16 * i : 22 + 16 * i])
        dib = ico[offset : offset + size]
        if dib[:4] == b"\x89PNG":
            yield struct.unpack(">I", dib[16:20])[0], dib
            continue
        header, width, height2, _, bpp = struct.unpack("<IiiHH", dib[:16])
        if bpp != 32:
            sys.exit(f"image {i}: {bpp} bits per pixel, only 32 are read")
        height = height2 // 2  # the DIB counts the AND mask's rows too
        pixels = dib[header : header + width * height * 4]
        rows = []
        for y in range(height - 1, -1, -1):  # bottom-up
            row = pixels[y * width * 4 : (y + 1) * width * 4]
            rows.append(b"".join(row[x + 2 : x + 3] + row[x + 1 : x + 2] + row[x : x + 1] + row[x + 3 : x + 4]
                                 for x in range(0, width * 4, 4)))  # BGRA to RGBA
        yield width, png(width, height, rows)


def main():
    source, folder = sys.argv[1:3]
    os.makedirs(folder, exist_ok=True)
    with open(source, "rb") as f:
        ico = f.read()
    for width, data in images(ico):
        with open(os.path.join(folder, f"{width}.png"), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
