#!/usr/bin/env python3
"""picture_outside_text.py WINDOWS.bmp WINDOWS_NO_TEXT.bmp LINUX.bmp: whether a picture drawn by
the Windows build equals the Linux build's outside text. The Windows build's text pixels are those
where its picture drawn with text differs from the same picture drawn without (PANEL_CANVAS_NO_TEXT);
text may sit a pixel apart in the two builds, so every pixel in which the two builds differ must lie
within one pixel of a text pixel. Prints the outcome; exits 1 when a pixel outside text differs."""
import sys

sys.path.insert(0, __file__.rsplit('/', 1)[0])
from bmp_diff import read_bmp  # noqa: E402


def main():
    win, bare, lin = (read_bmp(p) for p in sys.argv[1:4])
    if not (win[:2] == bare[:2] == lin[:2]):
        print('sizes differ')
        return 1
    width, height = win[:2]
    text = {(x, y) for y in range(height) for x in range(width) if win[2][y][x] != bare[2][y][x]}
    near = {(x + dx, y + dy) for x, y in text for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    differ = [(x, y) for y in range(height) for x in range(width) if win[2][y][x] != lin[2][y][x]]
    outside = [p for p in differ if p not in near]
    print(f'{len(differ)} pixels differ, {len(text)} text pixels, {len(outside)} differ outside text'
          + (f' (first at {outside[0][0]}, {outside[0][1]})' if outside else ''))
    return 1 if outside else 0


if __name__ == '__main__':
    sys.exit(main())
