/*
 * Drives the game's utility calls against DesktopServices and checks what they leave behind in the
 * scene, the settings, the log and the data folder. The fixture builds a throwaway folder holding
 * a tiny font, installs the services as PluginUtil's transport and runs an empty scene. A test
 * then calls Util, steps frames where time has to pass, and reads the effect back. The message box
 * handler and the settings store are reached through global calls, so tests script the dialog and
 * set balances without touching the services directly.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../game/GameFixture.h"
#include "GameEvents.h"
#include "Util.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/MessageBox.h"
#include "engine/resources/BitmapFontCache.h"
#include "engine/resources/Image.h"
#include "engine/resources/PngCodec.h"
#include "game/GameConfig.h"
#include "platform/desktop/DesktopServices.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

class DesktopServicesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folders;
        // the remove_all below clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("fuselark-desktop-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assets/font");
        fs::create_directories(dir / "data");
        fl::FileUtils::getInstance()->setAssetRoot((dir / "assets").string());
        fl::FileUtils::getInstance()->setWritablePath((dir / "data").string());
        writeFont();
        PluginUtil::setTransport(std::make_unique<DesktopServices>());
        PluginUtil::init();
        scene = fl::Scene::create();
        fl::Director::getInstance()->runWithScene(scene);
        step();
    }
    void TearDown() override {
        // The purchase test installs a handler that refers to its loop variable, so the handler
        // must not stay set once the test is over.
        fl::setMessageBoxHandler(nullptr);
        fl::BitmapFontCache::destroyInstance();
        GameTest::TearDown();
        fs::remove_all(dir);
    }
    // A one-glyph font ("A") on an 8 x 8 page.
    void writeFont() {
        fl::Image page;
        page.width = page.height = 8;
        // Four bytes a pixel, all 255: an opaque white page.
        page.pixels.assign(8 * 8 * 4, 255);
        ASSERT_TRUE(fl::savePngFile(page, (dir / "assets/font/toast_0.png").string()));
        // The temporary stream is closed at the end of this statement, so the font file is
        // complete before anything reads it. Its only glyph is id 65, which is why the toasts
        // whose display is checked are spelled with the letter A.
        std::ofstream(dir / "assets/font/toast.fnt")
            << "info face=\"t\" size=8\ncommon lineHeight=8 base=7 scaleW=8 scaleH=8 pages=1\n"
            << "page id=0 file=\"toast_0.png\"\nchars count=1\n"
            << "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n";
    }
    // Recognises a toast by its very high z-order among the scene's direct children, and returns
    // the first match or null when none is up.
    fl::Node* toast() const {
        for (fl::Node* n : scene->getChildren()) {
            if (n->getLocalZOrder() > 1000000) return n;
        }
        return nullptr;
    }
    fs::path dir;
    fl::Scene* scene = nullptr;
};

TEST_F(DesktopServicesTest, ToastShowsForTwoSecondsAndIsLogged) {
    Util::toast("AAA");
    EXPECT_TRUE(logged("toast: AAA"));
    ASSERT_NE(toast(), nullptr);
    // At sixty frames a second, 110 frames are about 1.83 s and the 15 more below make about 2.08
    // s, so the two checks sit on either side of the two-second end.
    step(110);
    EXPECT_NE(toast(), nullptr);
    step(15);
    EXPECT_EQ(toast(), nullptr);
    // A second toast replaces the first instead of stacking.
    Util::toast("A");
    Util::toast("AA");
    int shown = 0;
    // Counted by hand because toast() stops at the first match and would not notice a second one.
    for (fl::Node* n : scene->getChildren()) shown += n->getLocalZOrder() > 1000000 ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(DesktopServicesTest, ConfirmedPurchaseAddsCoinsThroughThePaymentPath) {
    fl::SettingsStore::getInstance()->setInt("key_coin_num", 300);
    std::vector<std::string> events;
    for (const char* name : {GameEvents::kUpdatePlayerCoin, GameEvents::kBuyCoinSuccess}) {
        fl::NotificationCenter::getInstance()->addObserver(
            this, [&events, name](fl::Ref*) { events.push_back(name); }, name);
    }
    // The cases share one store and run in order, so coins is the running total: 300 stays after
    // the cancel, the purchase adds 1000, and 1300 stays when there is no dialog.
    struct Case {
        int button;
        int coins;
    } cases[] = {{1, 300}, {0, 1300}, {-1, 1300}};  // cancel, buy, dialog unavailable (default: cancel)
    for (const Case& c : cases) {
        fl::setMessageBoxHandler([&c](const std::string&, const std::string&, const std::vector<std::string>&,
                                      int) { return c.button; });
        Util::chargeConfirm();
        step(2);
        EXPECT_EQ(fl::SettingsStore::getInstance()->getInt("key_coin_num"), c.coins) << c.button;
    }
    // Three dialogs but one pair of events: only the confirmed purchase notifies, with the coin
    // update ahead of the success.
    EXPECT_EQ(events, (std::vector<std::string>{"update_player_coin", "buy_coin_success"}));
    EXPECT_TRUE(logged("toast: 金币兑换成功"));
    // The observers write into the local events vector, so they have to go before it does.
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(DesktopServicesTest, AnalyticsAreAppendedAsJsonLines) {
    GameConfig::getInstance()->setSelectSceneName("cl");
    GameConfig::getInstance()->setSelectLevel(3);
    Util::gameAnalyze(kAnalyzeLevelStart);
    Util::gameAnalyze(kAnalyzeLevelWon);
    // Read while the services are still installed, so both records must already have reached the
    // file when gameAnalyze returns.
    std::ifstream in(dir / "data" / DesktopServices::kAnalyticsFile);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{\"key\":\"1\",\"value\":\"cl_3\"}\n{\"key\":\"3\",\"value\":\"cl_3\"}\n");
}

TEST_F(DesktopServicesTest, PointBalanceComesFromTheStoredSettings) {
    EXPECT_EQ(Util::getPoint(), 0);
    fl::SettingsStore::getInstance()->setInt(DesktopServices::kPointsKey, 42);
    // The second read must see the new value, so the balance cannot be one remembered from the
    // first call.
    EXPECT_EQ(Util::getPoint(), 42);
}

TEST_F(DesktopServicesTest, AdvertisementsAreLogged) {
    Util::showSpotAds();
    EXPECT_TRUE(logged("advertisement shown"));
}

}  // namespace
}  // namespace gametest
