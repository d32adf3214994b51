/*
 * Turns a picture into an uncompressed BMP file and back, and looks up single pixels. Writing
 * builds the whole file in memory before opening the target; reading loads the whole file and
 * checks header and size before it copies pixels. In memory the rows run top-down without padding,
 * while a written file has them bottom-up and padded, so both directions convert row by row. The
 * byte helpers spell out little-endian order and so do not depend on the byte order of the host.
 */
#include "bmp.h"

#include <cstdio>
#include <cstring>

namespace scene {
namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
unsigned get16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
unsigned get32(const std::uint8_t* p) { return get16(p) | (get16(p + 2) << 16); }

int row_bytes(const picture& image) { return image.width * image.bits / 8; }
// Rounds up to a multiple of four: 5 pixels take 5 bytes at 8 bits and are stored as 8; at 16 bits
// they take 10 and are stored as 12.
int stored_row_bytes(const picture& image) { return (row_bytes(image) + 3) & ~3; }

} // namespace

// The caller must keep x and y inside the picture; nothing is checked here.
unsigned picture::value(int x, int y) const {
    const std::uint8_t* p = pixels.data() + static_cast<std::size_t>(y) * (width * bits / 8) + x * bits / 8;
    return bits == 8 ? p[0] : get16(p);
}

unsigned picture::colour(int x, int y) const {
    const unsigned v = value(x, y);
    if (bits == 8) return palette[v];
    // Repeats the top bits in the low ones so that five bits span the full 0..255: 31 gives 248 |
    // 7 = 255, and 16 gives 128 | 4 = 132.
    auto widen = [](unsigned c) { return (c << 3) | (c >> 2); };
    return (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
}

// File header, 40-byte info header, colour table (8-bit only), rows bottom-up padded to 4 bytes.
bool write_bmp(const std::string& path, const picture& image, std::string* error) {
    const unsigned table = image.bits == 8 ? 1024 : 0;
    const unsigned offset = 14 + 40 + table;
    const unsigned data = static_cast<unsigned>(stored_row_bytes(image) * image.height);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + data);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<unsigned>(image.width));
    put32(out, static_cast<unsigned>(image.height));
    put16(out, 1);
    put16(out, static_cast<unsigned>(image.bits));
    put32(out, 0); // no compression
    put32(out, data);
    put32(out, 3780); // 96 dots per inch
    put32(out, 3780);
    put32(out, image.bits == 8 ? 256 : 0);
    put32(out, 0);
    if (image.bits == 8)
        for (unsigned c : image.palette) put32(out, c & 0xFFFFFF); // blue, green, red, 0
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * row_bytes(image);
        out.insert(out.end(), row, row + row_bytes(image));
        for (int pad = row_bytes(image); pad < stored_row_bytes(image); ++pad) out.push_back(0);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        *error = "cannot write " + path;
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here although
    // fwrite succeeded.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) *error = "cannot write " + path;
    return written && closed;
}

bool read_bmp(const std::string& path, picture* image, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<std::uint8_t> in;
    std::uint8_t buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) in.insert(in.end(), buffer, buffer + got);
    std::fclose(f);
    if (in.size() < 54 || in[0] != 'B' || in[1] != 'M' || get32(&in[14]) != 40) {
        *error = path + " is not a BMP file with a 40-byte header";
        return false;
    }
    // Filled apart from *image, which therefore keeps its old content when a check below fails.
    picture p;
    p.width = static_cast<int>(get32(&in[18]));
    const int height = static_cast<int>(get32(&in[22]));
    p.height = height < 0 ? -height : height;
    p.bits = static_cast<int>(get16(&in[28]));
    const unsigned offset = get32(&in[10]);
    if ((p.bits != 8 && p.bits != 16) || get32(&in[30]) != 0 || p.width <= 0 || p.width > 4096 ||
        p.height <= 0 || p.height > 4096) {
        *error = path + ": only uncompressed 8- and 16-bit pictures are read";
        return false;
    }
    const std::size_t need = offset + static_cast<std::size_t>(stored_row_bytes(p)) * p.height;
    // An 8-bit file must have room for all 256 table entries before its pixels, that is an offset
    // of at least 1078. This check keeps the table and row copies below within the loaded bytes.
    if (offset < 54 || in.size() < need || (p.bits == 8 && offset < 54 + 1024)) {
        *error = path + " is cut short";
        return false;
    }
    if (p.bits == 8)
        for (int i = 0; i < 256; ++i) p.palette[i] = get32(&in[54 + 4 * i]) & 0xFFFFFF;
    p.pixels.resize(static_cast<std::size_t>(row_bytes(p)) * p.height);
    for (int y = 0; y < p.height; ++y) {
        // A negative height marks rows stored top-down. Otherwise the order is reversed: with
        // height 3, row 0 comes from stored row 2.
        const int stored = height < 0 ? y : p.height - 1 - y;
        std::memcpy(p.pixels.data() + static_cast<std::size_t>(y) * row_bytes(p),
                    in.data() + offset + static_cast<std::size_t>(stored) * stored_row_bytes(p),
                    static_cast<std::size_t>(row_bytes(p)));
    }
    *image = std::move(p);
    return true;
}

} // namespace scene
