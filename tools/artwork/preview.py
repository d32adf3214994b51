#!/usr/bin/env python3
"""preview.py IN.bmp OUT.png [SCALE]: an 8-bit BMP as a PNG, enlarged SCALE times (default 4),
with see-through black shown as a magenta checkerboard so the shape's outline can be judged."""
import struct
import sys
import zlib


def read_bmp(path):
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if data[:2] != b"BM" or bits != 8:
        sys.exit(f"{path}: not an 8-bit BMP")
    palette = [tuple(data[54 + 4 * i + 2 - c] for c in range(3)) for i in range(256)]
    stride = (width + 3) & ~3
    rows = []
    for y in range(abs(height)):
        source = y if height < 0 else abs(height) - 1 - y
        start = offset + source * stride
        rows.append(data[start:start + width])
    return width, abs(height), palette, rows


def write_png(path, width, height, pixels):
    raw = b"".join(b"\0" + bytes(row) for row in pixels)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 4
    width, height, palette, rows = read_bmp(sys.argv[1])
    out = []
    for y in range(height * scale):
        row = []
        for x in range(width * scale):
            index = rows[y // scale][x // scale]
            if index == 0 and palette[0] == (0, 0, 0):
                row += (120, 0, 120) if (x // 4 + y // 4) % 2 else (60, 0, 60)
            else:
                row += palette[index]
        out.append(row)
    write_png(sys.argv[2], width * scale, height * scale, out)


if __name__ == "__main__":
    main()
