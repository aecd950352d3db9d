// Pieces of the map's frame.

#include "MapObjectFixture.h"
#include "game/objects/MapBorder.h"

namespace gametest {
namespace {

class MapBorderTest : public MapObjectTest {};

TEST_F(MapBorderTest, APieceKeepsWhereTheBuilderPutItAndJoinsTheBorderList) {
    MapBorder* piece = MapBorder::createWithSpriteFrameName("t_border.png");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getType(), MapBorder::kType);
    // Anchor, rotation and position are set before the piece enters the layer, and no column or
    // row is given, so the checks below show that entering does not place it anew.
    piece->setAnchorPoint(fl::Vec2(1, 1));
    piece->setRotation(90);
    piece->setPosition(80, 240);
    layer->addChild(piece);
    EXPECT_EQ(piece->getPosition(), fl::Vec2(80, 240));
    EXPECT_EQ(piece->getAnchorPoint(), fl::Vec2(1, 1));
    EXPECT_EQ(piece->getRotation(), 90.0f);
    EXPECT_TRUE(piece->isUpdateScheduled());
    // Entering the layer is what lists the piece: once among the borders and not among the
    // obstacles.
    ASSERT_EQ(mapUtil->getBorders().size(), 1u);
    EXPECT_EQ(mapUtil->getBorders()[0].get(), piece);
    EXPECT_TRUE(mapUtil->getObstacles().empty());
    EXPECT_TRUE(piece->isVisible());
    // The size is that of the frame the fixture registers as t_border.png, 100 x 80.
    EXPECT_EQ(piece->getContentSize(), fl::Size(100, 80));
}

TEST_F(MapBorderTest, AMissingFrameIsLoggedAndGivesAnEmptyPiece) {
    // No frame of this name is registered. The piece is still created, without a texture, and
    // joins the border list like one that has its picture.
    MapBorder* piece = MapBorder::createWithSpriteFrameName("xx_dibian_xia.png");
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(logged("Invalid spriteFrameName: xx_dibian_xia.png"));
    EXPECT_EQ(piece->getTexture(), nullptr);
    layer->addChild(piece);
    EXPECT_EQ(mapUtil->getBorders().size(), 1u);
}

}  // namespace
}  // namespace gametest
