// Every registered picture, the program's run, and the standby airspeed dial lining up with the
// needles the host turns over it.
#include "bmp_writer.h"
#include "registry.h"
#include "run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <unistd.h>

namespace {

using namespace artwork;
namespace fs = std::filesystem;

// Gives nullptr both for an unknown deliverable and for an unknown id, so callers assert on the
// result before using it. The pointer leads into the deliverable's own list of pictures; nothing
// is copied.
const picture_plan* find_picture(const std::string& deliverable_name, int id) {
    const deliverable* d = find_deliverable(deliverable_name);
    if (d == nullptr) return nullptr;
    for (const picture_plan& plan : d->pictures)
        if (plan.id == id) return &plan;
    return nullptr;
}

TEST(Pictures, EveryRegisteredPictureHasItsDeclaredSize) {
    ASSERT_FALSE(all_deliverables().empty());
    for (const deliverable* d : all_deliverables()) {
        ASSERT_FALSE(d->pictures.empty()) << d->name;
        for (const picture_plan& plan : d->pictures) {
            SCOPED_TRACE(d->name + " " + std::to_string(plan.id));
            indexed_picture picture = render(plan);
            EXPECT_EQ(picture.width, plan.width);
            EXPECT_EQ(picture.height, plan.height);
            // Asserted, not just expected, and widened to size_t before the multiplication: the
            // size has to be right before the pixel loop below means anything.
            ASSERT_EQ(picture.indices.size(), std::size_t(plan.width) * plan.height);
            // Index 0 marks the see-through pixels and has to be black. The loop below checks the
            // other half of the rule: an entry used by a shape may not be black too, or that part
            // of the shape could not be told from the surroundings.
            EXPECT_EQ(picture.palette[0], 0u);
            for (std::uint8_t index : picture.indices)
                if (index != 0) {
                    ASSERT_NE(picture.palette[index], 0u) << "shape pixel of entry " << int(index);
                }
        }
    }
}

// Sizes as the gauge's element tree expects them.
TEST(Pictures, StandbyAirspeedPicturesHaveTheGaugesSizes) {
    struct expected {
        int id, width, height;
    };
    const expected table[] = {{1000, 181, 181}, {2000, 11, 12}, {2003, 80, 11}, {2006, 79, 11}};
    const deliverable* d = find_deliverable("standby_airspeed");
    ASSERT_NE(d, nullptr);
    // Fails when a picture is added to or dropped from the deliverable without a matching row in
    // the table.
    EXPECT_EQ(d->pictures.size(), std::size(table));
    for (const expected& e : table) {
        const picture_plan* plan = find_picture("standby_airspeed", e.id);
        ASSERT_NE(plan, nullptr) << e.id;
        EXPECT_EQ(plan->width, e.width) << e.id;
        EXPECT_EQ(plan->height, e.height) << e.id;
    }
}

// The needles and the marker are child pictures: black around the shape, the shape itself solid.
TEST(Pictures, StandbyAirspeedNeedlesAreShapesOnSeeThroughBlack) {
    struct expected {
        int id, x, y;
        bool shape;
    };
    // Samples sit on the shape's middle rows and in the corners and borders around it. Picture
    // 2003 is 80 wide and 2006 is 79, so x 79 and x 78 are their last columns: the shape has to
    // reach the right edge there.
    const expected table[] = {
        {2000, 8, 6, true},   {2000, 1, 6, true},    {2000, 0, 0, false},   {2000, 0, 11, false},
        {2003, 6, 6, true},   {2003, 60, 6, true},   {2003, 79, 6, true},   {2003, 0, 0, false},
        {2003, 79, 0, false}, {2003, 40, 10, false}, {2006, 6, 6, true},    {2006, 60, 6, true},
        {2006, 78, 6, true},  {2006, 0, 0, false},   {2006, 78, 10, false}, {2006, 40, 0, false},
    };
    for (const expected& e : table) {
        SCOPED_TRACE(::testing::Message() << e.id << " at " << e.x << "," << e.y);
        const picture_plan* plan = find_picture("standby_airspeed", e.id);
        ASSERT_NE(plan, nullptr);
        indexed_picture picture = render(*plan);
        EXPECT_EQ(picture.index(e.x, e.y) != 0, e.shape);
    }
}

// The needle direction for a speed as the host computes it from the gauge's calibration table,
// measured from pixel (90, 90).
double needle_degrees(double knots) {
    struct point_value {
        int x, y;
        double knots;
    };
    const point_value table[] = {{90, 12, 60},   {158, 51, 100}, {130, 156, 160},
                                 {85, 167, 200}, {32, 141, 250}, {57, 18, 450}};
    double angle[6];
    for (int i = 0; i < 6; ++i) {
        angle[i] = std::atan2(table[i].y - 90.0, table[i].x - 90.0) * 180 / std::numbers::pi;
        // atan2 jumps from 180 to -180, so full turns are added until each angle exceeds the one
        // before. The 160-knot point comes out at about 58.8 and becomes 418.8; without this the
        // interpolation from 330.2 would run backwards.
        while (angle[i] < 0 || (i > 0 && angle[i] <= angle[i - 1]))
            angle[i] += 360;
    }
    // Takes the first segment whose upper speed is not below `knots`. Speeds under 60 extend the
    // first segment backwards, and speeds over 450 stay at the last angle.
    for (int i = 0; i < 5; ++i)
        if (knots <= table[i + 1].knots)
            return angle[i] + (knots - table[i].knots) / (table[i + 1].knots - table[i].knots) *
                                  (angle[i + 1] - angle[i]);
    return angle[5];
}

// The plain mean of the three channels at one point of the face. 90.5 is the middle of pixel 90,
// and floor picks the pixel that holds the point: 270 degrees at radius 81 reads pixel (90, 9).
int luminance(const indexed_picture& face, double degrees, double radius) {
    double a = degrees * std::numbers::pi / 180;
    std::uint32_t rgb = face.rgb(int(std::floor(90.5 + radius * std::cos(a))),
                                 int(std::floor(90.5 + radius * std::sin(a))));
    return int(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

// Where the mark nearest `degrees` lies: the brightness-weighted mean direction across the outer
// band of the scale, within 2.5 degrees either side (closer than the closest pair of marks).
struct mark {
    double degrees;
    int peak; // brightest luminance seen
};
mark find_mark(const indexed_picture& face, double degrees) {
    std::vector<std::pair<double, int>> profile;
    // Starts above any possible sum: the band has 15 radii of at most 255 each, 3825 in all,
    // against 4080 here.
    int lowest = 255 * 16, peak = 0;
    for (double d = -2.5; d <= 2.5; d += 0.05) {
        int sum = 0;
        for (double r = 77; r <= 84; r += 0.5) {
            int l = luminance(face, degrees + d, r);
            sum += l, peak = std::max(peak, l);
        }
        profile.emplace_back(d, sum);
        lowest = std::min(lowest, sum);
    }
    // The lowest sum is taken off every direction first, so that the even brightness of the face
    // does not pull the mean towards the middle of the window. With sums of 100 everywhere but 400
    // at +1 degree, only the 300 extra counts and the mean is +1.
    double weighted = 0, total = 0;
    for (auto [d, sum] : profile)
        weighted += d * (sum - lowest), total += sum - lowest;
    // A band of even brightness has no mark and a total of 0. The huge angle then fails the
    // caller's comparison instead of dividing by zero.
    return {total > 0 ? degrees + weighted / total : 1e9, peak};
}

// Every 10-knot mark lies where a needle showing that speed points; the face between marks is dark.
TEST(Pictures, StandbyAirspeedMarksLieWhereTheNeedlesPoint) {
    const picture_plan* plan = find_picture("standby_airspeed", 1000);
    ASSERT_NE(plan, nullptr);
    indexed_picture face = render(*plan);
    for (int knots = 60; knots <= 450; knots += 10) {
        SCOPED_TRACE(knots);
        double expected = needle_degrees(knots);
        mark found = find_mark(face, expected);
        EXPECT_GT(found.peak, 200);
        EXPECT_NEAR(found.degrees, expected, 0.4);
        // There is no gap to sample after the last mark: needle_degrees() holds at 450, so 455
        // knots would read the bright mark itself.
        if (knots < 450) {
            EXPECT_LT(luminance(face, needle_degrees(knots + 5), 81), 60);
        }
    }
}

// Gives each test an empty folder of its own and removes it afterwards. The process id in the name
// keeps test programs running at the same time apart; tests within one process run in turn and may
// reuse the name.
class ArtworkRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("artwork_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ArtworkRun, WritesEveryPictureOfTheDeliverableAsABmpFile) {
    std::ostringstream errors;
    ASSERT_EQ(run("standby_airspeed", dir_.string(), errors), 0) << errors.str();
    EXPECT_EQ(errors.str(), "");
    for (const picture_plan& plan : find_deliverable("standby_airspeed")->pictures) {
        fs::path file = dir_ / ("BITMAP_" + std::to_string(plan.id) + ".bmp");
        ASSERT_TRUE(fs::exists(file)) << file;
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // Rendering again and comparing whole files also requires render() to give the same pixels
        // every time.
        EXPECT_EQ(bytes, bmp_encode(render(plan))) << file;
    }
}

TEST_F(ArtworkRun, AnUnknownDeliverableIsAnError) {
    std::ostringstream errors;
    EXPECT_EQ(run("no_such_gauge", dir_.string(), errors), 1);
    EXPECT_NE(errors.str().find("no_such_gauge"), std::string::npos);
    // The name has to be refused before anything is written.
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ArtworkRun, AFolderThatCannotBeWrittenIsAnError) {
    std::ostringstream errors;
    // SetUp() makes only dir_, so the subfolder does not exist, and run() is expected to report
    // that rather than create it.
    EXPECT_EQ(run("standby_airspeed", (dir_ / "missing").string(), errors), 1);
    EXPECT_NE(errors.str().find("missing"), std::string::npos);
}

} // namespace
