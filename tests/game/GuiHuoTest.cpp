// Ghost fire: never placed by the builder; one added anyway leaves on the next frame.

#include "ObjectsFixture.h"
#include "game/objects/GuiHuo.h"

namespace gametest {
namespace {

class GuiHuoTest : public ObjectsTest {};

TEST_F(GuiHuoTest, AGhostFireLeavesTheMapOnTheFrameAfterItEnters) {
    // Entering beside others: the layer's walk over its children must not see it vanish.
    fl::Node* parent = fl::Node::create();
    GuiHuo* fire = GuiHuo::create(cell("o-鬼火"));
    fire->setType(GuiHuo::kType);
    fl::RefPtr<GuiHuo> keep(fire);
    parent->addChild(MapObject::create(cell("o-石块")));
    parent->addChild(fire);
    parent->addChild(MapObject::create(cell("o-石块")));
    layer->addChild(parent);
    EXPECT_EQ(fire->getParent(), parent);
    EXPECT_FALSE(fire->isVisible());
    EXPECT_EQ(parent->getChildrenCount(), 3u);
    step(1);
    EXPECT_EQ(fire->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(GuiHuoTest, TheMapBuilderMakesAGhostFireButPlacesItInNoList) {
    fl::RefPtr<MapObject> fire(mapUtil->getMapObject("o-鬼火"));
    EXPECT_NE(dynamic_cast<GuiHuo*>(fire.get()), nullptr);
    EXPECT_TRUE(mapUtil->getObstacles().empty());
}

}  // namespace
}  // namespace gametest
