// The calibration arithmetic the host turns needles with and the artwork prints scales with.
#include "runtime/needle_scale.h"

#include <gtest/gtest.h>

namespace {

// The standby airspeed's scale: from straight up (60 kt) clockwise past a full turn (450 kt).
nonlinearity_point airspeed_scale[] = {{90, 12, 60, 0},   {158, 51, 100, 0}, {130, 156, 160, 0},
                                       {85, 167, 200, 0}, {32, 141, 250, 0}, {57, 18, 450, 0}};

TEST(NeedleScale, DirectionsUnwrapClockwiseAndInterpolateBetweenPoints) {
    needle_scale_angles(airspeed_scale, 6, {90, 90});
    EXPECT_DOUBLE_EQ(airspeed_scale[0].angle, 270);
    for (int i = 1; i < 6; ++i)
        EXPECT_GT(airspeed_scale[i].angle, airspeed_scale[i - 1].angle);
    EXPECT_GT(airspeed_scale[5].angle, 360 + 270 - 90); // the last point lies past one full turn
    EXPECT_LT(airspeed_scale[5].angle, 360 + 270);

    EXPECT_DOUBLE_EQ(needle_scale_direction(airspeed_scale, 6, 100), airspeed_scale[1].angle);
    double halfway = (airspeed_scale[1].angle + airspeed_scale[2].angle) / 2;
    EXPECT_DOUBLE_EQ(needle_scale_direction(airspeed_scale, 6, 130), halfway);
    // Outside the table the needle holds at its ends.
    EXPECT_DOUBLE_EQ(needle_scale_direction(airspeed_scale, 6, 20), airspeed_scale[0].angle);
    EXPECT_DOUBLE_EQ(needle_scale_direction(airspeed_scale, 6, 500), airspeed_scale[5].angle);
}

TEST(NeedleScale, PointsOfEqualValueDoNotDivideByZero) {
    nonlinearity_point table[] = {{10, 0, 5, 0}, {0, 10, 5, 0}, {-10, 0, 9, 0}};
    needle_scale_angles(table, 3, {0, 0});
    EXPECT_DOUBLE_EQ(needle_scale_direction(table, 3, 5), table[0].angle);
    EXPECT_DOUBLE_EQ(needle_scale_direction(table, 3, 7), (table[1].angle + table[2].angle) / 2);
}

} // namespace
