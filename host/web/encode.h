// Rectangles of a picture encoded losslessly for the web page. The page is sent PNG (the browser
// decodes it natively); zlib over raw RGB and a run-length code are kept for the measurement that
// chose it (bench/web.cpp).
#pragma once

#include "core/image.h"

#include <string>

namespace host {

// The rectangle `r` of `picture` as an 8-bit RGB PNG, deflated at `level` (1 fastest .. 9 best),
// each row filtered by the filter that suits it (libpng's choice) or by none (`filtered` false).
// The defaults are the server's: over the demonstration flight the row filters made the
// rectangles no smaller and took twice the time, and level 6 took three times level 1's time for
// a sixth fewer bytes.
std::string encode_png(const image& picture, const platform::rect& r, int level = 1,
                       bool filtered = false);
// The rectangle's rows as RGB bytes, deflated by zlib at `level`.
std::string encode_zlib(const image& picture, const platform::rect& r, int level = 1);
// The rectangle's pixels row after row as runs of equal pixels: a count byte (1..255) and the
// run's RGB colour.
std::string encode_rle(const image& picture, const platform::rect& r);

} // namespace host
