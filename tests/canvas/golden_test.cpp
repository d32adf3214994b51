// Every scene drawn by the canvas against the picture the platform's own GDI drew from it.
// Scenes whose name starts with "text_" hold text in another face's rendering: there each text
// (in a colour of its own) must sit where its alignment code puts it, within a pixel.
#include "bmp.h"
#include "draw.h"
#include "scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// Directory order is not specified, so the names are sorted to keep the list of tests the same
// from run to run. Each name serves both the .scn file and the .bmp picture that goes with it.
std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(CANVAS_SCENES))
        if (entry.path().extension() == ".scn") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The parsed scene is kept beside the two pictures because text scenes look up their commands and
// palette again after drawing.
struct drawn {
    scene::scene_file file;
    scene::picture canvas, gdi;
};

// Returns nothing because gtest's ASSERT macros need a void function. They leave only this
// function, so the caller wraps the call in ASSERT_NO_FATAL_FAILURE to stop as well.
void draw_both(const std::string& name, drawn* d) {
    std::ifstream in(std::string(CANVAS_SCENES) + "/" + name + ".scn");
    std::string error;
    ASSERT_TRUE(scene::parse_scene(in, &d->file, &error)) << error;
    ASSERT_TRUE(scene::draw_scene(d->file, &d->canvas, &error)) << error;
    ASSERT_TRUE(scene::read_bmp(std::string(CANVAS_GOLDEN) + "/" + name + ".bmp", &d->gdi, &error))
        << error;
    // Equal sizes let the test walk both pictures with the same x and y.
    ASSERT_EQ(d->canvas.width, d->gdi.width);
    ASSERT_EQ(d->canvas.height, d->gdi.height);
    ASSERT_EQ(d->canvas.bits, d->gdi.bits);
}

// Starts inside out, so the first pixel added sets all four edges: adding (5, 3) alone gives 5, 3,
// 5, 3. Until then `right` is -1, which is what empty() looks for.
struct box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // inclusive
    bool empty() const { return right < 0; }
    void add(int x, int y) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

// Groups pixels by value, giving one box for each colour in use. Value 0 is background and gets no
// box.
std::map<unsigned, box> ink_boxes(const scene::picture& p) {
    std::map<unsigned, box> boxes;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (unsigned v = p.value(x, y)) boxes[v].add(x, y);
    return boxes;
}

class golden : public testing::TestWithParam<std::string> {};

TEST_P(golden, canvas_draws_what_gdi_draws) {
    drawn d;
    ASSERT_NO_FATAL_FAILURE(draw_both(GetParam(), &d));
    if (GetParam().rfind("text_", 0) == 0) {
        // Which palette entry and alignment each text was drawn with.
        std::map<unsigned, unsigned> align_of;
        // Alignment and text colour are drawing state: each holds from the command that sets it to
        // the next one that does. The loop replays the commands in order, so that every text is
        // recorded with the state in force when it was drawn.
        unsigned align = 0, colour = 0;
        for (const scene::command& c : d.file.commands) {
            if (c.what == scene::op::align) align = static_cast<unsigned>(c.numbers[0]);
            if (c.what == scene::op::text_colour)
                colour = static_cast<unsigned>((c.numbers[0] << 16) | (c.numbers[1] << 8) |
                                               c.numbers[2]);
            if (c.what != scene::op::text) continue;
            // The colour is packed as 0xRRGGBB to match the palette. The position found is the
            // pixel value the text leaves in the picture, which is how its box is looked up later.
            auto entry = std::find(std::begin(d.file.palette), std::end(d.file.palette), colour);
            ASSERT_NE(entry, std::end(d.file.palette))
                << "line " << c.line << ": the text colour must be a palette entry";
            align_of[static_cast<unsigned>(entry - std::begin(d.file.palette))] = align;
        }
        auto ours = ink_boxes(d.canvas), theirs = ink_boxes(d.gdi);
        for (const auto& [index, a] : align_of) {
            // Looking up a colour that left no ink adds an empty box to the map, and the assertion
            // below then reports the text as not drawn.
            const box& mine = ours[index];
            const box& gdi = theirs[index];
            ASSERT_FALSE(mine.empty() || gdi.empty()) << "text in colour " << index << " not drawn";
            EXPECT_NEAR(mine.top, gdi.top, 1) << "colour " << index << ", align " << a;
            EXPECT_NEAR(mine.bottom, gdi.bottom, 1) << "colour " << index << ", align " << a;
            // Bits 2 and 4 hold the horizontal alignment: 2 is right, 6 is centre and 0 is left.
            // Letter widths differ between the faces, so only the edge or centre that the
            // alignment fixes is compared.
            switch (a & 6) {
            case 2:
                EXPECT_NEAR(mine.right, gdi.right, 1) << "colour " << index << ", align " << a;
                break;
            case 6:
                // The sum of the edges is twice the centre, so 2 here allows one pixel: boxes 10
                // to 20 and 11 to 21 have sums 30 and 32, and centres 15 and 16.
                EXPECT_NEAR(mine.left + mine.right, gdi.left + gdi.right, 2)
                    << "colour " << index << ", align " << a;
                break;
            default:
                EXPECT_NEAR(mine.left, gdi.left, 1) << "colour " << index << ", align " << a;
                break;
            }
        }
        // Everything that is not text (the anchor marks) agrees exactly.
        for (int y = 0; y < d.gdi.height; ++y)
            for (int x = 0; x < d.gdi.width; ++x) {
                unsigned v = d.gdi.value(x, y);
                // Pixels in a text's colour are passed over, because the letter shapes of the two
                // faces need not agree.
                if (v != 0 && !align_of.count(v)) {
                    ASSERT_EQ(d.canvas.value(x, y), v) << "at " << x << ", " << y;
                }
            }
        // The exact comparison below is for scenes without text in another face.
        return;
    }
    std::string differences;
    // Counts every differing pixel but describes only the first ten, which keeps the message
    // readable when a whole shape is off.
    int count = 0;
    for (int y = 0; y < d.gdi.height; ++y)
        for (int x = 0; x < d.gdi.width; ++x)
            if (d.canvas.value(x, y) != d.gdi.value(x, y) && ++count <= 10)
                differences += " (" + std::to_string(x) + "," + std::to_string(y) + ": " +
                               std::to_string(d.canvas.value(x, y)) + " not " +
                               std::to_string(d.gdi.value(x, y)) + ")";
    EXPECT_EQ(count, 0) << "pixels that differ from GDI's:" << differences;
}

INSTANTIATE_TEST_SUITE_P(scenes, golden, testing::ValuesIn(scene_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // The scene's name becomes part of the test's name, so scene files
                             // may use only letters, digits and underscores.
                             return info.param;
                         });

} // namespace
