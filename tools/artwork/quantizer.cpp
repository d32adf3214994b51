/*
 * Reduces antialiased drawing to palette indices in two stages. Both public functions first
 * flatten the canvas into one 24-bit colour per pixel, keeping 0 free as the mark for see-through,
 * and then give each remaining pixel the index of the closest table entry by squared RGB distance.
 * They differ in where the table comes from: one takes the caller's, the other counts the
 * picture's own colours and merges them when there are too many. Index 0 stays reserved
 * throughout, so shape entries start at 1.
 */
#include "quantizer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace artwork {
namespace {

constexpr float SEE_THROUGH_BELOW = 0.5f;  // coverage
constexpr std::size_t SHAPE_ENTRIES = 255; // entries 1..255

// Channel c of 0x00RRGGBB: c = 0 shifts by 16 for red, 1 by 8 for green, 2 by 0 for blue.
int channel(std::uint32_t rgb, int c) {
    return int((rgb >> (16 - 8 * c)) & 0xFF);
}

// Lifts a colour only when all three channels are below 8: 0x070707 becomes DARKEST_SHAPE_RGB,
// while 0x000800 stays as it is. The result is therefore never 0, which the callers rely on to
// tell covered pixels from see-through ones.
std::uint32_t to_rgb(colour c) {
    auto byte = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::uint32_t rgb = (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
    bool near_black = channel(rgb, 0) < 8 && channel(rgb, 1) < 8 && channel(rgb, 2) < 8;
    return near_black ? DARKEST_SHAPE_RGB : rgb;
}

struct weighted_colour {
    std::uint32_t rgb;
    std::size_t count;
};

// Splits the colours into at most `entries` boxes, each time halving (at the pixel-weighted median)
// the box whose widest channel is widest, and returns each box's pixel-weighted mean colour.
std::vector<std::uint32_t> median_cut(std::vector<weighted_colour> colours, std::size_t entries) {
    struct box {
        // A half-open range of `colours`. Splitting sorts only within a box's own range, so the
        // other boxes' indices stay valid.
        std::size_t begin, end;
        int widest_channel = 0, spread = 0;
    };
    auto measure = [&](box& b) {
        // Starting at -1 lets the first channel win even when its spread is 0, so a box of one
        // colour ends with spread 0. On a tie the earlier channel is kept.
        b.spread = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, channel(colours[i].rgb, c));
                hi = std::max(hi, channel(colours[i].rgb, c));
            }
            if (hi - lo > b.spread) b.spread = hi - lo, b.widest_channel = c;
        }
    };
    std::vector<box> boxes{{0, colours.size()}};
    measure(boxes[0]);
    while (boxes.size() < entries) {
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const box& a, const box& b) {
            return a.spread < b.spread;
        });
        // The input colours are distinct, so a spread of 0 means the box holds a single colour.
        // Past this check the box has at least two colours and both halves get one or more.
        if (widest->spread <= 0) break;
        box b = *widest;
        std::sort(colours.begin() + b.begin, colours.begin() + b.end, [&](auto& x, auto& y) {
            return channel(x.rgb, b.widest_channel) < channel(y.rgb, b.widest_channel);
        });
        std::size_t total = 0, half = 0, cut = b.begin + 1;
        for (std::size_t i = b.begin; i < b.end; ++i)
            total += colours[i].count;
        // Stops before the last colour so that the upper half is never empty. With counts 1, 1, 6
        // the total is 8; the running sum reaches only 2, the loop ends with the cut after the
        // second colour, and the heavy third colour gets a box to itself.
        for (std::size_t i = b.begin; i < b.end - 1; ++i) {
            half += colours[i].count;
            cut = i + 1;
            if (2 * half >= total) break;
        }
        box low{b.begin, cut}, high{cut, b.end};
        measure(low), measure(high);
        *widest = low;
        // `widest` must be overwritten before this push, which may reallocate `boxes` and
        // invalidate the iterator.
        boxes.push_back(high);
    }
    std::vector<std::uint32_t> result;
    for (const box& b : boxes) {
        double sum[3] = {0, 0, 0}, n = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += double(channel(colours[i].rgb, c)) * colours[i].count;
            n += double(colours[i].count);
        }
        std::uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c)
            rgb = (rgb << 8) | std::uint32_t(std::lround(sum[c] / n));
        // An entry of 0 would be pure black, the colour reserved for see-through pixels.
        result.push_back(rgb == 0 ? DARKEST_SHAPE_RGB : rgb);
    }
    return result;
}

// Squared distance is enough for comparing, and its largest value, 3 * 255 * 255 = 195075, fits an
// int.
int distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int c = 0; c < 3; ++c)
        d += (channel(a, c) - channel(b, c)) * (channel(a, c) - channel(b, c));
    return d;
}

// The colour of every covered pixel (0 marks a see-through one: covered colours are never 0).
std::vector<std::uint32_t> covered_colours(const canvas& drawn, colour backdrop) {
    std::vector<std::uint32_t> shape(std::size_t(drawn.width()) * drawn.height(), 0);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.coverage(x, y) >= SEE_THROUGH_BELOW)
                shape[std::size_t(y) * drawn.width() + x] = to_rgb(drawn.over(x, y, backdrop));
    return shape;
}

indexed_picture empty_picture(const canvas& drawn) {
    indexed_picture out;
    out.width = drawn.width();
    out.height = drawn.height();
    out.indices.assign(std::size_t(out.width) * out.height, 0);
    return out;
}

} // namespace

indexed_picture quantize_to_palette(const canvas& drawn, colour backdrop,
                                    const std::array<std::uint32_t, 256>& palette) {
    indexed_picture out = empty_picture(drawn);
    out.palette = palette;
    out.palette[0] = 0;
    const std::vector<std::uint32_t> shape = covered_colours(drawn, backdrop);
    // Remembers the entry found for each distinct colour, so the search over the table runs once
    // per colour and not once per pixel.
    std::unordered_map<std::uint32_t, std::uint8_t> nearest;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == 0) continue;
        auto [it, fresh] = nearest.try_emplace(shape[i], 0);
        if (fresh) {
            // Black entries are skipped, and on equal distance the lowest index wins. If entries 1
            // to 255 are all black, `best` stays -1 and the pixel gets index 0.
            int best = -1;
            for (int e = 1; e < 256; ++e)
                if (palette[e] != 0 && (best < 0 || distance(palette[e], shape[i]) <
                                                        distance(palette[best], shape[i])))
                    best = e;
            it->second = std::uint8_t(best < 0 ? 0 : best);
        }
        out.indices[i] = it->second;
    }
    return out;
}

indexed_picture quantize(const canvas& drawn, colour backdrop) {
    indexed_picture out = empty_picture(drawn);
    const std::vector<std::uint32_t> shape = covered_colours(drawn, backdrop);
    std::unordered_map<std::uint32_t, std::size_t> counts;
    for (std::uint32_t rgb : shape)
        if (rgb != 0) ++counts[rgb];

    std::vector<weighted_colour> colours;
    for (auto [rgb, n] : counts)
        colours.push_back({rgb, n});
    // Hash map order is unspecified; sorting makes the table and the median cut independent of it.
    std::sort(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.rgb < b.rgb; });
    std::vector<std::uint32_t> entries;
    if (colours.size() <= SHAPE_ENTRIES)
        for (const auto& c : colours)
            entries.push_back(c.rgb);
    else
        entries = median_cut(std::move(colours), SHAPE_ENTRIES);
    std::copy(entries.begin(), entries.end(), out.palette.begin() + 1);

    std::unordered_map<std::uint32_t, std::uint8_t> nearest;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == 0) continue;
        auto [it, fresh] = nearest.try_emplace(shape[i], 0);
        if (fresh) {
            // `entries` cannot be empty here, since a covered pixel has put at least one colour
            // into it. When the colours were not merged, the pixel's own colour is among them and
            // wins with distance 0.
            std::size_t best = 0;
            for (std::size_t e = 1; e < entries.size(); ++e)
                if (distance(entries[e], shape[i]) < distance(entries[best], shape[i])) best = e;
            // entries[k] was copied to palette slot k + 1, so the index runs from 1 to at most 255
            // and fits the byte.
            it->second = std::uint8_t(best + 1);
        }
        out.indices[i] = it->second;
    }
    return out;
}

} // namespace artwork
