// Legends drawn on a blank canvas: the width the painter reports is the ink it lays down, and a
// legend's face is the widest of the legend faces that fits the room it is given.
#include "canvas.h"
#include "legend_faces.h"
#include "painter.h"

#include <gtest/gtest.h>

namespace {

using namespace artwork;

// Columns with any coverage, from the first to the last.
int inked_width(const canvas& c) {
    int first = -1, last = -1;
    for (int x = 0; x < c.width(); ++x)
        for (int y = 0; y < c.height(); ++y)
            if (c.coverage(x, y) > 0) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

TEST(LegendFaces, TextWidthIsTheWidthOfTheInkDrawn) {
    const text_style styles[] = {
        LEGEND_FACE, NARROW_LEGEND_FACE, {.family = "Arial", .weight = 400, .em = 13}};
    for (const text_style& style : styles)
        for (const char* text : {"STROBE", "ON", "A/THR", "1"}) {
            canvas c(120, 30);
            painter p(c);
            p.draw_text(text, {60, 15}, style, text_align::centre, colour::rgb(0xFFFFFF));
            EXPECT_EQ(p.text_width(text, style), inked_width(c)) << style.family << " " << text;
        }
    canvas c(10, 10);
    painter p(c);
    EXPECT_EQ(p.text_width("  ", LEGEND_FACE), 0);
}

TEST(LegendFaces, TheWidestFaceThatFitsIsChosen) {
    canvas c(10, 10);
    painter p(c);
    const int bold = p.text_width("STROBE", LEGEND_FACE);
    const int narrow = p.text_width("STROBE", NARROW_LEGEND_FACE);
    ASSERT_LT(narrow, bold);
    EXPECT_EQ(&legend_face_within(p, "STROBE", bold), &LEGEND_FACE);
    EXPECT_EQ(&legend_face_within(p, "STROBE", bold - 1), &NARROW_LEGEND_FACE);
    EXPECT_EQ(&legend_face_within(p, "STROBE", narrow), &NARROW_LEGEND_FACE);
    const text_style& last = legend_face_within(p, "STROBE", narrow - 1);
    EXPECT_EQ(last.family, NARROW_LEGEND_FACE.family);
    EXPECT_LT(last.em, NARROW_LEGEND_FACE.em);
    EXPECT_LT(p.text_width("STROBE", last), narrow);
}

} // namespace
