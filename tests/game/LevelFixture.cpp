/*
 * Builds a throwaway asset folder for each test and points FileUtils at it, so that map building
 * reads a small known level. SetUp writes the catalogue, monster table and level list and
 * registers the border and blocker frames, which have no file behind them. tileMapText and
 * placementText only return text; a test stores it with writeAsset before it calls selectLevel,
 * which reads the map size of the chosen level. TearDown empties the map builder and deletes the
 * folder.
 */
#include "LevelFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "game/GameConfig.h"
#include "game/MapUtil.h"

namespace gametest {
namespace {

// One entry per kind the builder treats apart; "rock" has a type no class claims.
const char* const kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<Cells>
  <MapCellSprite Name="block" FileName="t_block.png" GroupID="cl" Type="5" AnchorX="0.5" AnchorY="1">
    <Animations><Animation ID="0" Width="40" Height="40" FrameNum="1" FrameTime="0.1" OffsetX="0" OffsetY="0"/></Animations>
    <Args/>
  </MapCellSprite>
  <MapCellSprite Name="ground" FileName="t_ground.png" GroupID="cl" Type="12" AnchorX="0.5" AnchorY="1">
    <Animations/><Args/>
  </MapCellSprite>
  <MapCellSprite Name="ghost" FileName="t_ghost.png" GroupID="cl" Type="4" AnchorX="0.5" AnchorY="1">
    <Animations/><Args/>
  </MapCellSprite>
  <MapCellSprite Name="house" FileName="t_house.png" GroupID="cl" Type="51" AnchorX="0.5" AnchorY="1">
    <Animations/>
    <Args><Arg Type="width" DefaultValue="3"/><Arg Type="height" DefaultValue="2"/><Arg Type="columns" DefaultValue="0,2"/></Args>
  </MapCellSprite>
  <MapCellSprite Name="shed" FileName="t_house.png" GroupID="cl" Type="51" AnchorX="0.5" AnchorY="1">
    <Animations/>
    <Args><Arg Type="width" DefaultValue="3"/></Args>
  </MapCellSprite>
  <MapCellSprite Name="wall" FileName="t_wall.png" GroupID="cl" Type="16" AnchorX="0.5" AnchorY="1">
    <Animations/><Args/>
  </MapCellSprite>
  <MapCellSprite Name="rock" FileName="t_rock.png" GroupID="cl" Type="77" AnchorX="0.5" AnchorY="1">
    <Animations/><Args/>
  </MapCellSprite>
</Cells>
)";

// Registers a frame that covers a whole new texture of its own. The pixels are all zero, since
// only the name and the size matter here.
void addFrame(const std::string& name, int width, int height) {
    // Four bytes a pixel, so 240 x 80 takes 76800 bytes. The casts come before the product so that
    // it is worked out in size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    fl::Texture* texture = fl::Texture::create(width, height, pixels.data(), true);
    fl::SpriteFrame* frame = fl::SpriteFrame::create(
        texture, fl::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    fl::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
}

}  // namespace

void LevelTest::SetUp() {
    GameTest::SetUp();
    // The process id and the test's name together keep test processes that run at the same time
    // out of each other's folders.
    _root = (std::filesystem::temp_directory_path() /
             ("fl_level_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string();
    // Process ids are reused, so a run that ended early may have left a folder of this name; its
    // files would mix with the ones written next.
    std::filesystem::remove_all(_root);
    // The three files are in place before the asset root is switched, so nothing can look for them
    // there too early.
    writeAsset("res/scenetex.cfg", kCatalogue);
    writeAsset("res/monsters.bin", R"({"monsters": []})");
    writeAsset("res/map.txt", "1101\tglade\tcl\tfixture\t500\t890;1200\n");
    fl::FileUtils::getInstance()->setAssetRoot(_root);
    // The border pieces are three cells long; the blocker's picture is one cell.
    addFrame("cl_dibian_xia.png", 240, 80);
    addFrame("cl_dibian_shang.png", 240, 80);
    addFrame("cl_shui13.png", 80, 80);
}

void LevelTest::TearDown() {
    // The builder lets go of what it read before the base tear-down, and the folder goes last,
    // when nothing reads from it any more.
    MapUtil::getInstance()->dispose();
    GameTest::TearDown();
    std::filesystem::remove_all(_root);
}

void LevelTest::writeAsset(const std::string& relative, const std::string& text) const {
    std::filesystem::path path = std::filesystem::path(_root) / relative;
    // An output stream creates a file but not its folders, so these are made first.
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given. The stream is a temporary, so it is flushed and closed
    // at the end of this statement and the file can be read as soon as the method returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::string LevelTest::tileMapText(int width, int height) {
    std::string csv;
    // Tile number 0 means an empty cell. Each number but the last is followed by a comma: 15 x 11
    // gives 165 zeros and 164 commas.
    for (int i = 0; i < width * height; ++i) csv += i + 1 < width * height ? "0," : "0";
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
           w + "\" height=\"" + h +
           "\" tilewidth=\"40\" tileheight=\"40\" infinite=\"0\">\n"
           " <tileset firstgid=\"1\" name=\"deco\" tilewidth=\"40\" tileheight=\"40\" tilecount=\"16\" "
           "columns=\"4\">\n"
           "  <image source=\"t_deco.png\" width=\"160\" height=\"160\"/>\n"
           " </tileset>\n"
           " <layer id=\"1\" name=\"decoration\" width=\"" +
           w + "\" height=\"" + h +
           "\">\n"
           "  <data encoding=\"csv\">" +
           csv +
           "</data>\n"
           " </layer>\n"
           "</map>\n";
}

// Turns a cell {block, 3, 2} into one Cell element with X 3 and Y 2, in the order given; an empty
// list gives a Scene without cells. Names go in unescaped, so they must not hold quotes,
// ampersands or angle brackets.
std::string LevelTest::placementText(const std::vector<Cell>& cells) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Scene>\n";
    for (const Cell& c : cells) {
        xml += "  <Cell Name=\"" + c.name + "\" X=\"" + std::to_string(c.x) + "\" Y=\"" +
               std::to_string(c.y) + "\"/>\n";
    }
    return xml + "</Scene>\n";
}

// The selection is stored first, because the map size read at the end is that of the selected
// level. The level's files must already be written by then.
void LevelTest::selectLevel(const std::string& scene, int level) const {
    GameConfig::getInstance()->setSelectSceneName(scene);
    GameConfig::getInstance()->setSelectLevel(level);
    MapUtil::getInstance()->dispose();
    MapUtil::getInstance()->initMapSize();
}

}  // namespace gametest
