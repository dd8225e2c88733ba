/*
 * Checks that the logarithm and decibel constants from DspUtils match the same values computed
 * with std::log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlexSDK/utilities/DspUtils.h"

TEST(DspUtils, DecibelConstantsAreComputedAtLoad)
{
    EXPECT_NEAR(LOG2, std::log(2.0), 1e-7);
    EXPECT_NEAR(LOG10R, 1.0 / std::log(10.0), 1e-7);
    EXPECT_NEAR(DB_SCALER, 20.0 / std::log(10.0), 1e-6);
    EXPECT_NEAR(LOG2R, 1.0 / std::log(2.0), 1e-6);
    EXPECT_NEAR(CLIP_DB, -400.0, 1e-3);  // 1e-20 in dB
}
