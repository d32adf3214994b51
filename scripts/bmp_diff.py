#!/usr/bin/env python3
"""bmp_diff.py A.bmp B.bmp: compares two uncompressed BMP pictures of the same size and depth and
prints how many pixels differ and the box around them; exits 1 when the pictures differ outside
the boxes given with --ignore LEFT,TOP,RIGHT,BOTTOM (repeatable; where text is drawn)."""
import struct
import sys


def read_bmp(path):
    data = open(path, 'rb').read()
    if data[:2] != b'BM':
        raise SystemExit(f'{path}: not a BMP file')
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    bits = struct.unpack_from('<H', data, 28)[0]
    colours = struct.unpack_from('<I', data, 46)[0] or (256 if bits == 8 else 0)
    palette = [data[54 + 4 * i:57 + 4 * i] for i in range(colours)]
    pitch = (width * bits // 8 + 3) & ~3
    rows = []
    for r in range(abs(height)):
        y = r if height < 0 else abs(height) - 1 - r
        row = data[offset + y * pitch:offset + y * pitch + width * bits // 8]
        if bits == 8:
            rows.append([bytes(palette[i]) for i in row])
        else:
            rows.append([row[2 * x:2 * x + bits // 8] for x in range(width)])
    return width, abs(height), rows


def main():
    args = sys.argv[1:]
    ignore = []
    while '--ignore' in args:
        i = args.index('--ignore')
        ignore.append(tuple(int(v) for v in args[i + 1].split(',')))
        del args[i:i + 2]
    a, b = read_bmp(args[0]), read_bmp(args[1])
    if a[:2] != b[:2]:
        print(f'sizes differ: {a[:2]} and {b[:2]}')
        return 1
    width, height = a[:2]
    differ = [(x, y) for y in range(height) for x in range(width) if a[2][y][x] != b[2][y][x]]
    outside = [(x, y) for x, y in differ
               if not any(l <= x < r and t <= y < bt for l, t, r, bt in ignore)]
    if not differ:
        print('equal')
        return 0
    xs, ys = [p[0] for p in differ], [p[1] for p in differ]
    print(f'{len(differ)} pixels differ in ({min(xs)},{min(ys)})-({max(xs)},{max(ys)}), '
          f'{len(outside)} outside the ignored boxes')
    return 1 if outside else 0


if __name__ == '__main__':
    sys.exit(main())
