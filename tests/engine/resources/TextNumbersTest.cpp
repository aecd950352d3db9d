/*
 * Checks that parseInteger and parseNumber accept a string only when the whole of it, apart from
 * surrounding spaces, is one finite decimal number in range, and that a refused string leaves the
 * output variable alone.
 */
#include "engine/resources/TextNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextNumbers, AcceptOnlyWholeNumbers) {
    struct Int {
        const char* text;
        bool ok;
        int64_t value;
    } ints[] = {
        {"42", true, 42},     {" -7 ", true, -7},   {"+3", true, 3},    {"", false, 0},
        {"12abc", false, 0},  {"1.5", false, 0},    {"+-1", false, 0},  {"- 1", false, 0},
        {"9223372036854775807", true, INT64_MAX}, {"9223372036854775808", false, 0}, {"0x10", false, 0},
    };
    for (const Int& c : ints) {
        SCOPED_TRACE(c.text);
        // -99 is the expected value of no case, so a write on refusal shows up: after "12abc" v
        // must still be -99.
        int64_t v = -99;
        EXPECT_EQ(fl::parseInteger(c.text, &v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -99);
    }
    struct Num {
        const char* text;
        bool ok;
        double value;
    } nums[] = {
        {"1.25", true, 1.25}, {"-0.5", true, -0.5}, {"3e2", true, 300}, {"+7", true, 7},  {" 2 ", true, 2},
        {"inf", false, 0},    {"nan", false, 0},    {"1e400", false, 0}, {"1,5", false, 0}, {"1.2.3", false, 0},
        {".", false, 0},      {"", false, 0},
    };
    for (const Num& c : nums) {
        SCOPED_TRACE(c.text);
        double v = -99;
        EXPECT_EQ(fl::parseNumber(c.text, &v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -99);
    }
}

}  // namespace
