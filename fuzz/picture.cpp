// Pictures: BMP files and the DIBs of bitmap resources, decoded into every picture format the
// host offers.
#include "core/picture.h"
#include "bmp/bmp.h"

#include <cstdint>
#include <vector>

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
    }
    return 0;
}
