// The aspect factor every game sizes its board by.
#include <gtest/gtest.h>

#include "games/common/AspectLayout.h"

namespace mentis::games {
namespace {

TEST(CellAspectFactor, NarrowToWide) {
    EXPECT_EQ(AspectFactor(0.40f), 0.0f);
    EXPECT_EQ(AspectFactor(0.46f), 0.0f);
    EXPECT_NEAR(AspectFactor(0.5625f), 0.353448f, 1e-6f);
    EXPECT_EQ(AspectFactor(0.75f), 1.0f);
    EXPECT_EQ(AspectFactor(1.33f), 1.0f);
}

}  // namespace
}  // namespace mentis::games
