// The GDI reference: draws scene files with the platform's own GDI onto DIB sections (8-bit with
// the scene's colour table, or 16-bit 5-5-5) and writes them as BMP files. Built for Windows with
// the MinGW cross-compiler and run under wine by regenerate.sh; the pictures it writes are the
// golden pictures the canvas is compared with.
//
//   gdi_reference SCENE OUT.bmp [SCENE OUT.bmp ...]
#include "../canvas_run/bmp.h"
#include "../canvas_run/scene.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Reads three neighbouring numbers as red, green and blue, unchecked, so n must reach at least i +
// 2.
COLORREF colour_at(const std::vector<int>& n, std::size_t i) {
    return RGB(n[i], n[i + 1], n[i + 2]);
}

// Plain handles without a destructor: make_target fills them and draw releases them.
struct dib_target {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    // The bitmap the new DC came with; draw selects it back, since GDI does not delete a bitmap
    // that is still selected.
    HGDIOBJ first_bitmap = nullptr;
    unsigned char* bits = nullptr;
    int pitch = 0;
};

// On false nothing has been created, so the caller has nothing to release.
bool make_target(const scene::scene_file& file, dib_target* t) {
    // BITMAPINFO itself declares a single colour; this layout puts room for all 256 straight after
    // the header.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = file.width;
    info.header.biHeight = -file.height; // top row first, as a surface
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(file.bits);
    info.header.biCompression = BI_RGB;
    if (file.bits == 8) {
        info.header.biClrUsed = 256;
        for (int i = 0; i < 256; ++i) {
            // Palette entries are 0xRRGGBB: 0x123456 gives red 0x12, green 0x34 and blue 0x56, the
            // casts dropping the higher bits.
            info.colours[i].rgbRed = static_cast<BYTE>(file.palette[i] >> 16);
            info.colours[i].rgbGreen = static_cast<BYTE>(file.palette[i] >> 8);
            info.colours[i].rgbBlue = static_cast<BYTE>(file.palette[i]);
        }
    }
    void* bits = nullptr;
    t->bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                 &bits, nullptr, 0);
    if (t->bitmap == nullptr) return false;
    t->bits = static_cast<unsigned char*>(bits);
    // DIB rows are padded to four bytes: a width of 101 takes 104 bytes at 8 bits and 204 at 16.
    t->pitch = (file.width * file.bits / 8 + 3) & ~3;
    std::memset(t->bits, 0, static_cast<std::size_t>(t->pitch) * file.height);
    t->dc = CreateCompatibleDC(nullptr);
    t->first_bitmap = SelectObject(t->dc, t->bitmap);
    return true;
}

// Deletes the object made before when a new one of its kind is selected.
void use(HDC dc, HGDIOBJ made, HGDIOBJ* kept) {
    // Selecting comes first because a pen or brush still in use cannot be deleted. An empty slot
    // means the DC still held an object not made here.
    SelectObject(dc, made);
    if (*kept) DeleteObject(*kept);
    *kept = made;
}

// Pen, brush, font, colours, clipping and current position live in the DC and last into later
// commands, so order matters. The slots of kept are 0 for the pen, 1 for the brush and 2 for the
// font.
void run(const scene::command& cmd, const scene::scene_file& file, dib_target& t, HGDIOBJ kept[3]) {
    const std::vector<int>& n = cmd.numbers;
    HDC dc = t.dc;
    switch (cmd.what) {
    case scene::op::colour:
        break;
    case scene::op::pen: {
        const int style = cmd.word == "solid" ? PS_SOLID : cmd.word == "dot" ? PS_DOT : PS_NULL;
        use(dc, CreatePen(style, n[0], colour_at(n, 1)), &kept[0]);
        break;
    }
    case scene::op::brush:
        // A stock brush bypasses use, so kept[1] still holds the last made brush until another
        // replaces it or draw ends.
        if (cmd.word == "null")
            SelectObject(dc, GetStockObject(NULL_BRUSH));
        else if (cmd.word == "solid")
            use(dc, CreateSolidBrush(colour_at(n, 0)), &kept[1]);
        else
            use(dc, CreateHatchBrush(n[0], colour_at(n, 1)), &kept[1]);
        break;
    case scene::op::font: {
        LOGFONTA f = {};
        // A negative height asks for the character height, without the internal leading that a
        // positive one includes.
        f.lfHeight = -n[0];
        f.lfCharSet = 1;
        f.lfPitchAndFamily = 0x31;
        // The structure starts zeroed, so stopping one short keeps the name terminated.
        std::strncpy(f.lfFaceName, cmd.text.c_str(), LF_FACESIZE - 1);
        use(dc, CreateFontIndirectA(&f), &kept[2]);
        break;
    }
    case scene::op::text_colour:
        SetTextColor(dc, colour_at(n, 0));
        break;
    case scene::op::background_mode:
        SetBkMode(dc, cmd.word == "opaque" ? OPAQUE : TRANSPARENT);
        break;
    case scene::op::background_colour:
        SetBkColor(dc, colour_at(n, 0));
        break;
    case scene::op::align:
        SetTextAlign(dc, static_cast<UINT>(n[0]));
        break;
    case scene::op::move_to:
        MoveToEx(dc, n[0], n[1], nullptr);
        break;
    case scene::op::line_to:
        LineTo(dc, n[0], n[1]);
        break;
    case scene::op::polyline: {
        std::vector<POINT> points;
        // Numbers are taken in pairs, and an odd last one is dropped: five numbers give two
        // points.
        for (std::size_t i = 0; i + 1 < n.size(); i += 2)
            points.push_back({n[i], n[i + 1]});
        Polyline(dc, points.data(), static_cast<int>(points.size()));
        break;
    }
    case scene::op::rectangle:
        Rectangle(dc, n[0], n[1], n[2], n[3]);
        break;
    case scene::op::arc:
        Arc(dc, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
        break;
    case scene::op::flood_fill:
        // Fills outward until it meets the given colour, whatever other colours lie inside.
        ExtFloodFill(dc, n[0], n[1], colour_at(n, 2), FLOODFILLBORDER);
        break;
    case scene::op::text:
        TextOutA(dc, n[0], n[1], cmd.text.data(), static_cast<int>(cmd.text.size()));
        break;
    case scene::op::clip_rect:
    case scene::op::clip_round_rect: {
        HRGN r = cmd.what == scene::op::clip_rect
                     ? CreateRectRgn(n[0], n[1], n[2], n[3])
                     : CreateRoundRectRgn(n[0], n[1], n[2], n[3], n[4], n[5]);
        // GDI copies the region, so it can be deleted at once. The new clip replaces the old one,
        // while clip_exclude below narrows it.
        SelectClipRgn(dc, r);
        DeleteObject(r);
        break;
    }
    case scene::op::clip_exclude:
        ExcludeClipRect(dc, n[0], n[1], n[2], n[3]);
        break;
    case scene::op::clip_none:
        SelectClipRgn(dc, nullptr);
        break;
    case scene::op::clear: {
        // The surface's own fill: pixel value 0, clipped to the surface only.
        GdiFlush();
        const int bpp = file.bits / 8;
        // Writes the bits directly, so the DC's clip region has no effect. With n[1] = -5, n[3] =
        // 10 and a height of 8, rows 0 to 7 are cleared.
        for (int y = n[1] < 0 ? 0 : n[1]; y < n[3] && y < file.height; ++y)
            for (int x = n[0] < 0 ? 0 : n[0]; x < n[2] && x < file.width; ++x)
                std::memset(t.bits + y * t.pitch + x * bpp, 0, static_cast<std::size_t>(bpp));
        break;
    }
    }
}

bool draw(const char* scene_path, const char* out_path) {
    std::ifstream in(scene_path);
    scene::scene_file file;
    std::string error;
    if (!in || !scene::parse_scene(in, &file, &error)) {
        std::fprintf(stderr, "%s:%s\n", scene_path, in ? error.c_str() : " cannot read");
        return false;
    }
    dib_target t;
    if (!make_target(file, &t)) {
        std::fprintf(stderr, "%s: cannot create the DIB section\n", scene_path);
        return false;
    }
    HGDIOBJ kept[3] = {};
    for (const scene::command& cmd : file.commands)
        run(cmd, file, t, kept);
    // Stock objects push the made ones out of the DC so that they can be deleted.
    SelectObject(t.dc, GetStockObject(BLACK_PEN));
    SelectObject(t.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(t.dc, GetStockObject(SYSTEM_FONT));
    for (HGDIOBJ o : kept)
        if (o) DeleteObject(o);
    // GDI may batch its calls; they must be finished before the bits are read.
    GdiFlush();

    scene::picture image;
    image.width = file.width;
    image.height = file.height;
    image.bits = file.bits;
    std::memcpy(image.palette.data(), file.palette, sizeof file.palette);
    // The picture's rows carry no padding, so only this part of each pitch is copied.
    const int row = file.width * file.bits / 8;
    image.pixels.resize(static_cast<std::size_t>(row) * file.height);
    for (int y = 0; y < file.height; ++y)
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * row], t.bits + y * t.pitch,
                    static_cast<std::size_t>(row));
    SelectObject(t.dc, t.first_bitmap);
    DeleteDC(t.dc);
    DeleteObject(t.bitmap);
    if (!scene::write_bmp(out_path, image, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The program's name counts too, so complete pairs make argc odd: one pair gives 3, two give
    // 5.
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: gdi_reference SCENE OUT.bmp [SCENE OUT.bmp ...]\n");
        return 2;
    }
    int failures = 0;
    // A failed scene does not stop the ones after it; it only turns the exit status to 1.
    for (int i = 1; i + 1 < argc; i += 2)
        if (!draw(argv[i], argv[i + 1])) ++failures;
    return failures == 0 ? 0 : 1;
}
