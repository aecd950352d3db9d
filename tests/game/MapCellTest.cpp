// The cell catalogue as the game reads it: entries, their lists and the
// edge cases of the file format.

#include "MapObjectFixture.h"

namespace gametest {
namespace {

// Needs only the catalogue, so it builds on GameTest directly and sets up no scene, layer or
// sprite frames.
class MapCellTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        fl::FileUtils::getInstance()->setAssetRoot(mapFixture("catalogue"));
        // Drops whatever the builder read under an earlier asset root, so that the catalogue comes
        // from the fixture folder just set.
        MapUtil::getInstance()->dispose();
        mapUtil = MapUtil::getInstance();
    }
    void TearDown() override {
        // Emptied before the base tear-down, so that no later test sees this catalogue.
        MapUtil::getInstance()->dispose();
        GameTest::TearDown();
    }
    // Gives the names in stored order with duplicates kept, so one comparison checks count, order
    // and repeats.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& c : mapUtil->getMapCells()) out.push_back(c->getCellName());
        return out;
    }
    MapUtil* mapUtil = nullptr;
};

TEST_F(MapCellTest, EntriesStartAtTheFirstMapCellSpriteAndKeepDocumentOrder) {
    // The <Header> before the first entry is not one; <OddCell> among them is.
    EXPECT_EQ(names(), (std::vector<std::string>{"t-地面", "t-石块", "t-石块", "t-异类", "t-炮台", "t-半炮",
                                                 "t-树屋", "玩家", "t-左上", "t-残缺"}));
    // Once the entries have begun, the element's tag no longer matters: this one is read with its
    // type and arguments like the others.
    MapCell* odd = mapUtil->getMapCellByName("t-异类");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getCellType(), 3);
    ASSERT_EQ(odd->getArgs().size(), 1u);
    EXPECT_EQ(odd->getArgs()[0]->getValue(), "12");
    // An unknown name gives null, so callers have to check the result.
    EXPECT_EQ(mapUtil->getMapCellByName("not-a-cell"), nullptr);
}

TEST_F(MapCellTest, AnEntryCarriesItsAttributesAnimationsAndArguments) {
    MapCell* block = mapUtil->getMapCellByName("t-石块");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getFileName(), "t_block.png");
    EXPECT_EQ(block->getGroupId(), "t");
    EXPECT_EQ(block->getCellType(), 5);
    EXPECT_FLOAT_EQ(block->getAnchorX(), 0.5f);
    EXPECT_FLOAT_EQ(block->getAnchorY(), 1.0f);

    // Animations are picked by position here: index 1 holds the one whose ID is "2", so an ID is
    // not an index.
    CellAnimationList animations = block->getAnimations();
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations[1]->getID(), "2");
    EXPECT_EQ(animations[1]->getWidth(), 40);
    EXPECT_EQ(animations[1]->getHeight(), 40);
    EXPECT_EQ(animations[1]->getFrameNum(), 4);
    EXPECT_FLOAT_EQ(animations[1]->getFrameTime(), 0.1f);
    EXPECT_FLOAT_EQ(animations[1]->getOffsetX(), 0.0f);
    EXPECT_FLOAT_EQ(animations[1]->getOffsetY(), 40.0f);

    CellArgList args = block->getArgs();
    ASSERT_EQ(args.size(), 4u);
    // An argument without a value and one with an empty value both read as the empty string, and
    // both keep their place in the list. Values stay text, even "7".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"number", "7"}, {"no-value", ""}, {"text", "x9"}, {"empty", ""}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(args[i]->getType(), expected[i].first) << i;
        EXPECT_EQ(args[i]->getValue(), expected[i].second) << i;
    }
}

TEST_F(MapCellTest, TheFirstOfTwoEntriesWithOneNameWinsEveryLookup) {
    // Both entries stay in the list, at index 1 and 2, but a lookup by name reaches only the
    // first. The two file names tell them apart.
    MapCell* found = mapUtil->getMapCellByName("t-石块");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, mapUtil->getMapCells()[1].get());
    EXPECT_EQ(found->getFileName(), "t_block.png");
    EXPECT_EQ(mapUtil->getMapCells()[2]->getFileName(), "t_other.png");
    // Names compare exactly: a prefix or a longer name is another name.
    EXPECT_EQ(mapUtil->getMapCellByName("t-石"), nullptr);
    // The trailing space counts: names are not trimmed before they are compared.
    EXPECT_EQ(mapUtil->getMapCellByName("t-石块 "), nullptr);
}

TEST_F(MapCellTest, EmptyAndMissingListsReadAsEmptyAndMissingNumbersAsZero) {
    MapCell* ground = mapUtil->getMapCellByName("t-地面");
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->getArgs().empty());
    EXPECT_EQ(ground->getAnimations().size(), 1u);

    // Missing <Animations>, <Args>, GroupID, Type and anchors: logged, read safely.
    MapCell* broken = mapUtil->getMapCellByName("t-残缺");
    // A faulty entry is kept and can be looked up; its missing text reads as empty and its missing
    // numbers as 0.
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->getArgs().empty());
    EXPECT_TRUE(broken->getAnimations().empty());
    EXPECT_EQ(broken->getGroupId(), "");
    EXPECT_EQ(broken->getCellType(), 0);
    EXPECT_EQ(broken->getAnchorX(), 0.0f);
    EXPECT_EQ(broken->getAnchorY(), 0.0f);
    // Log lines count entries from 1, so the last of the ten, at index 9, is entry 10.
    EXPECT_TRUE(logged("entry 10 (t-残缺) has no <Args>"));
    EXPECT_TRUE(logged("entry 10 (t-残缺) has no <Animations>"));
    EXPECT_TRUE(logged("entry 10 has no \"GroupID\""));
}

TEST_F(MapCellTest, UnreadableCataloguesGiveAnEmptyCatalogueWithALogLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* line;
    };
    // A null line means that no log text is checked for that case, which holds for the empty text
    // only.
    const std::vector<Case> cases = {
        {"empty", "", nullptr},
        {"not XML", "no markup at all", "not well-formed XML"},
        {"no entries", "<Cells><Other Name=\"a\" FileName=\"b\" GroupID=\"c\"/></Cells>",
         "no <MapCellSprite> entry"},
        {"truncated", "<Cells><MapCellSprite Name=\"a\" FileName=\"b\" GroupID=\"c\"><Animations>",
         "not well-formed XML"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, since two of them expect the same message and an earlier one
        // would satisfy the later check.
        _log.clear();
        EXPECT_TRUE(MapUtil::parseMapCells(c.text, "test.cfg").empty()) << c.what;
        if (c.line) {
            EXPECT_TRUE(logged(c.line)) << c.what;
        }
    }

    // The same failure once more through the file itself. The builder is emptied after the root
    // changes, so that the next read takes the broken catalogue and not the one held so far.
    fl::FileUtils::getInstance()->setAssetRoot(mapFixture("broken"));
    mapUtil->dispose();
    _log.clear();
    MapUtil* reread = MapUtil::getInstance();
    EXPECT_TRUE(reread->getMapCells().empty());
    EXPECT_EQ(reread->getMapCellByName("t-地面"), nullptr);
    EXPECT_TRUE(logged("res/scenetex.cfg: not well-formed XML"));
}

TEST_F(MapCellTest, ListsAreHeldByHandles) {
    MapCell* cell = MapCell::create("c", "c.png", "g", 1, 0.5f, 1.0f);
    CellArg* arg = CellArg::create("t", "1");
    cell->setArgs(CellArgList{arg});
    // Taken while the cell holds the argument, so the cell's own reference is part of this number.
    const unsigned held = arg->getReferenceCount();
    {
        // A copy handed out keeps the arguments alive on its own.
        CellArgList copy = cell->getArgs();
        // The copy has handles of its own, which adds one reference for as long as it lives.
        EXPECT_EQ(arg->getReferenceCount(), held + 1);
        cell->setArgs(copy);  // the same list again: nothing changes
        // Storing a list equal to the one held must not release the argument on the way.
        EXPECT_EQ(cell->args()[0].get(), arg);
        cell->setArgs(CellArgList{});
        // The cell has let go and the copy still holds on: one less and one more leave the count
        // at its starting value.
        EXPECT_EQ(arg->getReferenceCount(), held);
    }
    // The copy is gone as well, so the count is one below the start: the cell's reference is no
    // longer there.
    EXPECT_EQ(arg->getReferenceCount(), held - 1);
}

}  // namespace
}  // namespace gametest
