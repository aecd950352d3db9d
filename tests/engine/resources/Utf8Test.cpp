/*
 * Checks decodeUtf8 against a table of byte strings and the code points each must yield, with R
 * standing for input that cannot be decoded.
 */
#include "engine/resources/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Decode, WellFormedAndIllFormedSequences) {
    const uint32_t R = fl::kReplacementCharacter;
    struct Case {
        const char* label;
        std::string bytes;
        // The number of R is part of the contract: the cut-off E2 82 before 'A' collapses into
        // one, while in ED A0 80 the second byte already rules out a valid sequence, so each byte
        // counts singly and gives three.
        std::vector<uint32_t> expect;
    } cases[] = {
        {"empty", "", {}},
        {"ascii", "Go!", {'G', 'o', '!'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x92\xA3", {0x1F4A3}},
        {"largest", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"nul kept", std::string("a\0b", 3), {'a', 0, 'b'}},
        {"stray continuation", "a\x80" "b", {'a', R, 'b'}},
        {"overlong two-byte", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead", "\xF5\x80", {R, R}},
        {"truncated in the middle", "\xE2\x82" "A", {R, 'A'}},
        {"truncated at the end", "x\xF0\x9F\x92", {'x', R}},
        {"lead then lead", "\xC3\xC3\xA9", {R, 0xE9}},
        {"0xFF", "\xFF", {R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(fl::decodeUtf8(c.bytes), c.expect);
    }
}

}  // namespace
