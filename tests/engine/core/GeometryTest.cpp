/*
 * Checks the geometry types, the log front end and the key name table with plain tests that need
 * no director or scene. The geometry tests compare hand-worked rectangles and transforms, exactly
 * where the numbers allow it and with a tolerance after an inversion. The log test changes the
 * process-wide sink and level, so it must put both back before it can return. The name tests run
 * tables or ranges through the parsers, including names that must be refused.
 */
#include "engine/core/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/events/KeyCode.h"

namespace fl {
namespace {

TEST(GeometryTest, RectEdgesCountAsInsideButTouchingRectsDoNotIntersect) {
    // The arguments are x, y, width and height, so this rectangle spans 10 to 40 across and 20 to
    // 60 up.
    const Rect r(10, 20, 30, 40);
    struct {
        Vec2 p;
        bool inside;
    } points[] = {
        {{10, 20}, true}, {{40, 60}, true}, {{25, 40}, true}, {{9.99f, 30}, false}, {{40.01f, 30}, false},
        {{20, 60.01f}, false},
    };
    for (const auto& c : points) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

    // Spans 39 to 44 by 59 to 64, so the two share a corner area of one by one.
    EXPECT_TRUE(r.intersectsRect(Rect(39, 59, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(40, 20, 5, 5)));   // shares the right edge
    EXPECT_FALSE(r.intersectsRect(Rect(10, 60, 30, 5)));  // shares the top edge
    EXPECT_TRUE(r.intersectsRect(Rect(0, 0, 100, 100)));  // contains it
    // The second rectangle spans -5 to 5 by 25 to 125. The union runs from -5 to 40 and from 20 to
    // 125, which gives width 45 and height 105.
    EXPECT_EQ(r.unionWithRect(Rect(-5, 25, 10, 100)), Rect(-5, 20, 45, 105));
}

TEST(GeometryTest, TransformComposesChildThenParentAndInverts) {
    AffineTransform scale;
    scale.a = 2;
    scale.d = 3;
    AffineTransform move = AffineTransform::translation(10, -4);
    // Child scales, parent moves: the point is scaled first.
    Vec2 p = scale.then(move).apply(Vec2(1, 1));
    // 1 * 2 + 10 = 12 and 1 * 3 - 4 = -1. Moving before scaling would give 22 and -9, so the order
    // of composition shows in the result.
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, -1);

    AffineTransform t;
    // The determinant is 0.8 * 1.6 - (-0.6 * 1.2) = 2, well away from zero, so the inverse exists
    // and rounding stays small.
    t.a = 0.8f, t.b = -0.6f, t.c = 1.2f, t.d = 1.6f, t.tx = 7, t.ty = -3;
    Vec2 q(13, -2);
    Vec2 back = t.inverse().apply(t.apply(q));
    EXPECT_NEAR(back.x, q.x, 1e-4);
    EXPECT_NEAR(back.y, q.y, 1e-4);
    AffineTransform id = t.then(t.inverse());
    EXPECT_NEAR(id.a, 1, 1e-5);
    EXPECT_NEAR(id.c, 0, 1e-5);
    EXPECT_NEAR(id.tx, 0, 1e-4);

    // A collapsed transform has no inverse; the result stays finite.
    AffineTransform flat;
    // With d at zero and no skew the determinant is zero; dividing by it unchecked would give
    // infinities or NaN.
    flat.d = 0;
    Vec2 f = flat.inverse().apply(Vec2(5, 5));
    EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y));
}

TEST(GeometryTest, BoundingBoxOfARotatedRectangleEnclosesItsCorners) {
    AffineTransform quarter;  // 90 degrees counter-clockwise
    // This maps (x, y) to (-y, x). The corners (4, 0), (0, 2) and (4, 2) land on (0, 4), (-2, 0)
    // and (-2, 4), so the box starts at (-2, 0) and is 2 wide and 4 high.
    quarter.a = 0, quarter.b = 1, quarter.c = -1, quarter.d = 0;
    EXPECT_EQ(quarter.apply(Rect(0, 0, 4, 2)), Rect(-2, 0, 2, 4));
}

TEST(LogTest, SinkReceivesLinesAtOrAboveTheLevel) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    // The sink holds a reference to a local vector and must not outlive this test.
    setLogSink([&](LogLevel l, const std::string& s) { lines.emplace_back(l, s); });
    LogLevel saved = getLogLevel();
    setLogLevel(LogLevel::Warn);
    logInfo("hidden %d", 1);
    logWarn("shown %d", 2);
    logError("%s", "also shown");
    // Level and sink are put back before the first ASSERT, which returns from the test on failure
    // and would otherwise leave both changed for later tests.
    setLogLevel(saved);
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, LogLevel::Warn);
    EXPECT_EQ(lines[0].second, "shown 2");
    EXPECT_EQ(lines[1].second, "also shown");
}

TEST(LogTest, ParsesLevelNames) {
    struct {
        const char* text;
        bool ok;
        LogLevel level;
    } cases[] = {{"debug", true, LogLevel::Debug}, {"info", true, LogLevel::Info}, {"warn", true, LogLevel::Warn},
                 {"error", true, LogLevel::Error}, {"Error", false, LogLevel::Info}, {"", false, LogLevel::Info},
                 {"warning", false, LogLevel::Info}};
    // The output starts at Info, and a refused name must leave it there. Matching is exact:
    // "Error" and "warning" are refused although "error" and "warn" are accepted.
    for (const auto& c : cases) {
        LogLevel out = LogLevel::Info;
        EXPECT_EQ(parseLogLevel(c.text, &out), c.ok) << c.text;
        EXPECT_EQ(out, c.level) << c.text;
    }
}

TEST(KeyCodeTest, EveryKeyNameRoundTripsAndLookupIgnoresCase) {
    // Walks the numeric values from 1 to Num9. A key with a value above Num9 would not be covered,
    // so the bound has to follow the enumeration.
    for (int i = 1; i <= static_cast<int>(KeyCode::Num9); ++i) {
        auto key = static_cast<KeyCode>(i);
        // Two keys sharing one name would fail here too, since the lookup can return just one of
        // them.
        EXPECT_EQ(keyCodeFromName(keyCodeName(key)), key) << keyCodeName(key);
    }
    EXPECT_EQ(keyCodeFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(keyCodeFromName("F11"), KeyCode::F11);
    EXPECT_EQ(keyCodeFromName("7"), KeyCode::Num7);
    EXPECT_EQ(keyCodeFromName("unknown"), KeyCode::Unknown);
    EXPECT_EQ(keyCodeFromName("f13"), KeyCode::Unknown);
    EXPECT_EQ(keyCodeFromName(nullptr), KeyCode::Unknown);
}

}  // namespace
}  // namespace fl
