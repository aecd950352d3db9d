// The two store items: a health bottle and a timer bomb, each a card with its price.
#include "../AssetSink.h"
#include "UiParts.h"

namespace assetgen::ui {

namespace {

void storeCard(cairo_t* cr, double w, double h, bool bottle) {
    Rgb c = bottle ? hex(0xe8506a) : hex(0xf08a2a);
    slab(cr, 3, 3, w - 6, h - 6, 28, c, 5);
    // Shelf window with the goods.
    roundRectPath(cr, 16, 52, w - 32, h * 0.46, 20);
    fillGradientStroke(cr, hex(0xfffbea), hex(0xf6e2b8), 52, 52 + h * 0.46, tint(c, -0.6), 4);
    if (bottle)
        iconBottle(cr, w / 2, 52 + h * 0.23, h * 0.4);
    else
        iconTimerBomb(cr, w / 2 - 4, 52 + h * 0.23, h * 0.42);
    buttonLabel(cr, bottle ? "血瓶" : "定时炸弹", w / 2 - 14, 30, 30, w - 90);
    // "x" before the count the game writes at the top right.
    TextStyle x;
    x.size = 26;
    x.outlineWidth = 3.5;
    text(cr, "×", w - 34, 40, x);
    // Price row.
    double py = 52 + h * 0.46 + 10;
    iconCoin(cr, w * 0.3, py + 20, 34);
    TextStyle price;
    price.size = 32;
    price.fill = hex(0xffe45a);
    price.outlineWidth = 4;
    text(cr, bottle ? "100" : "50", w * 0.55, py + 20, price);
    // Buy strip at the bottom.
    double by = h - 58;
    roundRectPath(cr, 24, by, w - 48, 46, 23);
    fillGradientStroke(cr, hex(0x7ad84a), hex(0x3f9a2a), by, by + 46, inkOutline(), 4);
    buttonLabel(cr, "购买", w / 2, by + 22, 30, w - 80);
}

}  // namespace

// Each card stands on a clear strip: the timer bomb's card is anchored at its
// foot low on the screen, and the strip lifts its buy button clear of the
// balance label in the bottom right corner.
constexpr double kFootClearance = 50;

void drawStore(AssetSink& sink) {
    addButton(sink, kAtlasLocaleFront, "shop_item_hp_normal.png", "shop_item_hp_press.png", "", 230,
              300 + kFootClearance,
              [](cairo_t* cr, double w, double h) { storeCard(cr, w, h - kFootClearance, true); });
    addButton(sink, kAtlasLocaleFront, "shop_item_timerbomb_normal.png", "shop_item_timerbomb_press.png", "",
              230, 300 + kFootClearance,
              [](cairo_t* cr, double w, double h) { storeCard(cr, w, h - kFootClearance, false); });
}

}  // namespace assetgen::ui
