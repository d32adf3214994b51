// Pictures: BMP files and the DIBs of bitmap resources, decoded into every picture format the
// host offers.
#include "core/picture.h"
#include "bmp/bmp.h"
#include "core/draw.h"
#include "core/image.h"

#include <cstdint>
#include <vector>

namespace {

// The picture laid on a small canvas, as the host lays a picture a gauge writes into, must show
// rgb() of every pixel it covers (black see-through unless opaque); then again after the input's
// first bytes are written over some of its pixels, so the colours made at the first laying are
// made again only where the pixels changed.
void lay_written(host::picture& pic, const std::uint8_t* data, std::size_t size) {
    if (pic.width() > 256 || pic.height() > 256) return;
    const int x0 = size > 0 ? data[0] % 9 - 4 : 0, y0 = size > 1 ? data[1] % 9 - 4 : 0;
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            for (std::size_t i = 0; i < size && i < 64 && !pic.pixels.empty(); ++i)
                pic.pixels[(i * 37 + data[i]) % pic.pixels.size()] = data[i];
        for (const bool opaque : {false, true}) {
            host::image canvas(24, 20);
            canvas.fill(0x123456);
            host::blit(canvas, pic, x0, y0, opaque);
            for (int y = 0; y < canvas.height; ++y)
                for (int x = 0; x < canvas.width; ++x) {
                    const int u = x - x0, v = y - y0;
                    std::uint32_t expected = 0x123456;
                    if (u >= 0 && v >= 0 && u < static_cast<int>(pic.width()) &&
                        v < static_cast<int>(pic.height())) {
                        const std::uint32_t colour =
                            pic.rgb(static_cast<unsigned>(u), static_cast<unsigned>(v));
                        if (opaque || colour != 0) expected = colour;
                    }
                    if (canvas.at(x, y) != expected) __builtin_trap();
                }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> copy(data, data + size);
    bmp::image image;
    std::string why;
    if (bmp::decode(copy.data(), copy.size(), &image, &why)) {
        volatile unsigned sum = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                sum = sum + image.colour(x, y);
        std::vector<std::uint8_t> again = bmp::encode(image);
        bmp::image back;
        if (!bmp::decode(again.data(), again.size(), &back, &why) || back.pixels != image.pixels)
            __builtin_trap(); // what the writer wrote, the reader reads back
    }
    for (host::picture_format format : {host::picture_format{1, 0}, host::picture_format{2, 6}}) {
        auto picture = host::picture_decode(copy.data(), copy.size(), format, &why);
        if (picture &&
            picture->pixels.size() != std::size_t{picture->record.pitch} * picture->height())
            __builtin_trap();
        if (picture) lay_written(*picture, data, size);
    }
    return 0;
}
