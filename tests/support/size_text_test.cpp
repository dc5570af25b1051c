/*
 * Checks size text at each unit boundary: a size moves to the next unit only when it exceeds 1.2
 * of that unit. Since 1.2 × 1024 = 1228.8, 1228 bytes stays in bytes and 1229 becomes 1.20 KB.
 */
#include "support/size_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(SizeText, EachThresholdIsStrictlyGreater) {
    struct Case {
        int32_t size;
        const char* text;
    };
    const Case cases[] = {
        {0, "0  B"},
        {-5, "-5  B"},
        {1228, "1228  B"},
        {1229, "1.20 KB"},
        {1048576, "1024.00 KB"},
        {1258291, "1228.80 KB"},
        {1258292, "1.20 MB"},
        {1288490188, "1228.80 MB"},
        {1288490189, "1.20 GB"},
        {INT32_MAX, "2.00 GB"},
    };
    for (const Case& c : cases) EXPECT_EQ(support::FormatSizeText(c.size), c.text) << c.size;
}

}  // namespace
