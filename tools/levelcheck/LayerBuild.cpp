/*
 * Builds one level at a time with the game's map builder and turns what fails into Problems. The
 * constructor sets the asset root and settles once whether pictures can be loaded. Each build then
 * selects the level in GameConfig, resets the MapUtil singleton, loads atlases if there are any,
 * looks for cells without a class and makes the layers. The config, the builder, the frame cache
 * and the log sink are shared by the whole process, so builds must run one after another.
 */
#include "tools/levelcheck/LayerBuild.h"

#include <algorithm>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/GameConfig.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "scenes/GameScene.h"
#include "tools/levelcheck/Checks.h"

namespace levelcheck {

LayerBuilder::LayerBuilder(const std::string& root, const std::string& artRoot) : _artRoot(artRoot) {
    fl::FileUtils::getInstance()->setAssetRoot(root);
    if (artRoot.empty()) return;
    // The atlas list of one level serves as the probe, and a single .plist found is enough to turn
    // pictures on.
    for (const std::string& atlas : GameScene::getLevelTextures("cl", 1, "viking")) {
        _hasArt = _hasArt || fl::FileUtils::getInstance()->isFileExist(artRoot + "/" + atlas + ".plist");
    }
}

// The extra list can take a class away but not grant one: a type MapUtil has no class for stays
// without one whatever `_classless` holds.
bool LayerBuilder::_hasClass(int type) const {
    return MapUtil::hasClassForType(type) &&
           std::find(_classless.begin(), _classless.end(), type) == _classless.end();
}

int LayerBuilder::build(int map, Problems* problems) {
    const std::string sceFile = "res/map/map" + std::to_string(map) + ".sce";
    std::vector<std::string> failed;
    // The sink keeps a reference to the local `failed`, so it has to be replaced before this
    // function returns. Lines without " mapObj failed" are dropped while it is in place.
    fl::setLogSink([&failed](fl::LogLevel, const std::string& line) {
        if (line.find(" mapObj failed") != std::string::npos) failed.push_back(line);
    });

    GameConfig* config = GameConfig::getInstance();
    // The layer calls below take no map number, so this selection is what tells them which level
    // to build. It has to be made first.
    config->setSelectSceneName(sceneOf(map));
    config->setSelectLevel(levelOf(map));
    MapUtil* builder = MapUtil::getInstance();
    builder->dispose();
    builder = MapUtil::getInstance();  // reads the catalogue, tables and level list again, as each level does

    if (_hasArt) {
        // Exactly the frames the level's screen loads: an object whose picture sits in
        // another screen's atlas is built without it here, as in the game.
        fl::SpriteFrameCache::getInstance()->removeSpriteFrames();
        for (const std::string& atlas :
             GameScene::getLevelTextures(sceneOf(map), levelOf(map), config->getSelectRoleName())) {
            // An atlas whose texture does not load is skipped together with its .plist, and the
            // loop goes on with the next one.
            fl::Texture* texture =
                fl::TextureCache::getInstance()->addImage(_artRoot + "/" + atlas + ".pvr.ccz");
            if (texture)
                fl::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                    _artRoot + "/" + atlas + ".plist", texture);
        }
    }

    // A cell whose class is not written yet would build as plain scenery: the level
    // could not be played as designed.
    const std::string placementText = fl::FileUtils::getInstance()->getStringFromFile(sceFile);
    // A name the catalogue lacks gives a null cell and no problem from this loop. A classless cell
    // placed twice gives two problems, told apart by their coordinates.
    for (const MapUtil::Placement& pl : MapUtil::parsePlacement(placementText, sceFile)) {
        const ::MapCell* cell = builder->getMapCellByName(pl.name);
        if (cell && !_hasClass(cell->getCellType())) {
            problems->push_back({sceFile, pl.name + " at (" + std::to_string(pl.x) + "," +
                                              std::to_string(pl.y) + ") is of type " +
                                              std::to_string(cell->getCellType()) +
                                              ", which has no class yet"});
        }
    }

    builder->initMapSize();
    builder->getBaseTileLayer();
    builder->getTmxTileLayer();
    fl::Node* objects = builder->getCommonTileLayer();
    builder->addTileMapBorder();
    // Read the count before dispose() and the drain below, after which the node may no longer
    // exist.
    const int count = objects ? static_cast<int>(objects->getChildrenCount()) : 0;

    builder->dispose();
    fl::AutoreleasePool::getInstance().drain();
    // The capture ends after the teardown, so matching lines logged during dispose() or the drain
    // are still collected.
    fl::setLogSink({});
    for (std::string& line : failed) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        problems->push_back({sceFile, line});
    }
    return count;
}

}  // namespace levelcheck
