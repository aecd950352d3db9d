/*
 * Queues the front end's sounds and atlases for loading, then shows a still title picture and
 * starts the looping main tune. init() only fills the lists inherited from BaseLayer; nothing is
 * drawn here until onTexturesLoaded() runs.
 */
#include "scenes/StartupLayer.h"

#include "Util.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

StartupLayer* StartupLayer::create() { return fl::createAutoreleased<StartupLayer>(); }

bool StartupLayer::init() {
    if (!BaseLayer::init()) return false;
    _musicList = {"music/bg/music_main_bg.mp3"};
    _effectList = {"music/soundEffect/ui_click.mp3", "music/soundEffect/ui_item_in.mp3",
                   "music/soundEffect/ui_item_out.mp3"};
    _textureList = {"textures/bg-hd", "textures/opening-hd"};
    fl::logInfo("%s", "zh_cn");
    for (const char* locale : {"textures/zh_cn/locale_1-hd", "textures/zh_cn/locale_2-hd",
                               "textures/zh_cn/locale_3-hd", "textures/zh_cn/locale_4-hd"}) {
        _textureList.push_back(locale);
    }
    for (const char* rest : {"textures/selectstage-hd", "textures/button-hd", "textures/medium2-hd",
                             "textures/medium-hd", "textures/other-hd"}) {
        _textureList.push_back(rest);
    }
    return true;
}

void StartupLayer::onTexturesLoaded() {
    BaseLayer::onTexturesLoaded();
    // The title picture stays up in place of the front end.
    for (const char* file : {"images/bg.png", "images/logo.png"}) {
        if (fl::Sprite* s = fl::Sprite::create(file)) {
            // Index 7 is the first letter after "images/": the 'b' of bg.png centres that picture
            // on the point below, while logo.png gets its bottom edge there and so fills upwards
            // from the middle.
            s->setAnchorPoint(fl::Vec2(0.5f, file[7] == 'b' ? 0.5f : 0.0f));
            s->setPosition(fl::Vec2(480, 320));
            _centerLayer->addChild(s);
        }
    }
    Util::playSound("music/bg/music_main_bg.mp3", true);
}
