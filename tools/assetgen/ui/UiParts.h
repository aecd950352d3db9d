#pragma once
// The interface art, one function per screen, and what those screens share:
// atlas names, the scene palettes, icons and role portraits.

#include <string>

#include "UiDraw.h"

namespace assetgen {
class AssetSink;
}

namespace assetgen::ui {

// Front end only.
extern const char* const kAtlasBg;           // sky, hills, clouds
extern const char* const kAtlasOpening;      // title decorations, explosion
extern const char* const kAtlasSelectStage;  // level buttons and their stars
extern const char* const kAtlasMedium2;      // front-end pictures without text
extern const char* const kAtlasLocaleFront;  // front-end pictures with text
// Game-scene pictures (the locale atlases are loaded by the front end too).
extern const char* const kAtlasDefault;       // the tip board
extern const char* const kAtlasIngame;        // heads-up display, pad, bomb button
extern const char* const kAtlasLocaleGame;    // pause dialog, hud sign
extern const char* const kAtlasLocaleResult;  // result panels, unlock pictures
// Loaded by both.
extern const char* const kAtlasButton;  // icon buttons
// Both screens list these two as well; the pause hint and the timer-bomb
// button live there so that every listed atlas exists.
extern const char* const kAtlasMedium;
extern const char* const kAtlasOther;
extern const char* const kAtlasLocaleShared;  // text buttons: the bottom bar's and the result screen's

extern const char* const kRoles[4];   // vampire, zombie, smurf, viking
extern const char* const kScenes[3];  // cl, md, bc

struct ScenePalette {
    Rgb base;          // main body colour
    Rgb light;         // highlights, sky
    Rgb dark;          // outlines, shadows
    Rgb accent;        // a contrasting detail colour
    Rgb ground;        // earth or snow
    const char* name;  // story stage name shown to the player
};
/// "cl", "md" or "bc" (battle names use their first two letters).
const ScenePalette& palette(const std::string& scene);

// Ink colours used across screens.
Rgb inkOutline();  // near-black brown for text and icons
Rgb gold();

// Icons, drawn centred on (cx, cy) within a square of side s.
void iconCoin(cairo_t* cr, double cx, double cy, double s);
void iconBomb(cairo_t* cr, double cx, double cy, double s);
void iconTimerBomb(cairo_t* cr, double cx, double cy, double s);
void iconShoe(cairo_t* cr, double cx, double cy, double s);
void iconFlame(cairo_t* cr, double cx, double cy, double s);
void iconBottle(cairo_t* cr, double cx, double cy, double s);
void iconGear(cairo_t* cr, double cx, double cy, double s);
void iconNote(cairo_t* cr, double cx, double cy, double s);
void iconSpeaker(cairo_t* cr, double cx, double cy, double s);
void iconSlash(cairo_t* cr, double cx, double cy, double s);
void iconReplay(cairo_t* cr, double cx, double cy, double s);
void iconPlay(cairo_t* cr, double cx, double cy, double s);
void iconDoor(cairo_t* cr, double cx, double cy, double s);
void iconNext(cairo_t* cr, double cx, double cy, double s);
void iconLock(cairo_t* cr, double cx, double cy, double s);
void iconBack(cairo_t* cr, double cx, double cy, double s);
void iconCart(cairo_t* cr, double cx, double cy, double s);
/// A five-point star, gold when filled, an empty socket otherwise.
void iconStar(cairo_t* cr, double cx, double cy, double s, bool filled, Rgb fill);
/// The role's head, for portraits and role buttons.
void rolePortrait(cairo_t* cr, const std::string& role, double cx, double cy, double s);
/// The boss of a scene's last level, head only.
void bossPortrait(cairo_t* cr, const std::string& scene, double cx, double cy, double s);
/// A label in the common button style (white, dark outline).
void buttonLabel(cairo_t* cr, const std::string& utf8, double cx, double cy, double size, double maxWidth);
/// A rounded capsule button filling w x h with an optional icon at its left.
void pillButton(cairo_t* cr, double w, double h, Rgb base, const std::string& label, double fontSize);

/// The game's name as a logo, filling w x h.
void paintLogo(cairo_t* cr, double w, double h);
/// Rolling hills across the width: a filled band whose top waves around y.
void hillBand(cairo_t* cr, double w, double h, double y, double amp, double waves, double phase, Rgb top,
              Rgb bottom, double outline);

/// A small landscape of the scene inside a rounded window.
void sceneVista(cairo_t* cr, const std::string& scene, double x, double y, double w, double h);
/// The scene's emblem (leaf, skull, snowflake) in a square of side s.
void sceneEmblem(cairo_t* cr, const std::string& scene, double cx, double cy, double s);

void drawLoading(AssetSink& sink);
void drawWelcome(AssetSink& sink);
void drawSelection(AssetSink& sink);
void drawStages(AssetSink& sink);
void drawStore(AssetSink& sink);
void drawHud(AssetSink& sink);
void drawPause(AssetSink& sink);
void drawResult(AssetSink& sink);
/// One tip card per level that shows a tip, from res/map.txt and res/tips.txt;
/// a level without a tip sentence gets the general rule and a warning line.
void drawTips(AssetSink& sink);

}  // namespace assetgen::ui
