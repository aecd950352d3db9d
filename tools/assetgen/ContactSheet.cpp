/*
 * Lays out an atlas's frames on a dark sheet, each over a checkerboard with its name and pixel
 * size below, and adds one such sheet per atlas to the pipeline as a picture. contactSheet works
 * from the frames it is given and returns the finished pixels; addContactSheets runs it over the
 * atlases and stores the results under the paths contactSheetPath builds.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <cstdio>

#include "tools/assetgen/Draw.h"

namespace assetgen {
namespace {

constexpr int kCell = 168;      // the largest a frame is shown; bigger ones are scaled down
constexpr int kLabel = 34;      // two lines of caption under each frame
constexpr int kColumns = 8;
constexpr int kMargin = 8;
constexpr int kHeader = 36;

// The clip cuts off squares that overhang the right and bottom edges, and the restore lifts it
// again for the caller. Odd rows start one square in, which makes the pattern alternate.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    setColour(cr, rgb(0xCCCCCC));
    cairo_paint(cr);
    setColour(cr, rgb(0xF4F4F4));
    const int sq = 8;
    for (int j = 0; j * sq < h; ++j)
        for (int i = (j % 2); i * sq < w; i += 2) cairo_rectangle(cr, x + i * sq, y + j * sq, sq, sq);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

std::string contactSheetPath(const std::string& atlas) {
    std::string name = atlas;
    std::replace(name.begin(), name.end(), '/', '_');
    return "contact/" + name + ".png";
}

Raster contactSheet(const std::string& atlas, const std::vector<NamedRaster>& input) {
    std::vector<const NamedRaster*> frames;
    for (const NamedRaster& f : input) frames.push_back(&f);
    // Sorting pointers leaves the caller's order alone and copies no pixels.
    std::sort(frames.begin(), frames.end(), [](const NamedRaster* a, const NamedRaster* b) { return a->name < b->name; });
    // At least one column, since the next line divides by it and an empty atlas would otherwise
    // give zero.
    int columns = std::max(1, std::min(kColumns, int(frames.size())));
    // Rounds up: 17 frames in 8 columns give (17 + 7) / 8 = 3 rows.
    int rows = int((frames.size() + size_t(columns) - 1) / size_t(columns));
    int cellW = kCell + kMargin, cellH = kCell + kLabel + kMargin;
    int width = kMargin + columns * cellW, height = kHeader + kMargin + std::max(1, rows) * cellH;
    Surface sheet = makeSurface(width, height);
    Context cr = makeContext(sheet.get());
    setColour(cr.get(), rgb(0x2B2F3A));
    cairo_paint(cr.get());
    TextStyle title;
    title.size = 20;
    title.outline = 0;
    char header[256];
    std::snprintf(header, sizeof header, "%s  (%zu frames)", atlas.c_str(), frames.size());
    drawText(cr.get(), header, kMargin, kHeader / 2.0, title, Align::Left);

    TextStyle caption;
    caption.size = 12;
    caption.bold = false;
    caption.outline = 0;
    caption.fill = rgb(0xE8E8E8);
    for (size_t i = 0; i < frames.size(); ++i) {
        const Raster& r = frames[i]->raster;
        double x = kMargin + double(i % size_t(columns)) * cellW;
        double y = kHeader + kMargin + double(i / size_t(columns)) * cellH;
        // Capped at 1 so small frames are not enlarged. A 336 x 100 frame gets 0.5, is shown at
        // 168 x 50 and sits 59 pixels down in its cell.
        double scale = std::min(1.0, std::min(double(kCell) / r.width, double(kCell) / r.height));
        double w = r.width * scale, h = r.height * scale;
        double fx = x + (kCell - w) / 2, fy = y + (kCell - h) / 2;
        checkerboard(cr.get(), fx, fy, w, h);
        cairo_surface_t* image = surfaceFromRaster(r);
        cairo_save(cr.get());
        cairo_translate(cr.get(), fx, fy);
        cairo_scale(cr.get(), scale, scale);
        // Cairo fixes a source to the transform in force when it is set, so the translate and
        // scale have to come first. The filter belongs to this source and has to follow it.
        cairo_set_source_surface(cr.get(), image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
        cairo_surface_destroy(image);
        char size[64];
        std::snprintf(size, sizeof size, "%d x %d", r.width, r.height);
        TextStyle name = fitText(frames[i]->name, caption, kCell);
        drawText(cr.get(), frames[i]->name, x + kCell / 2.0, y + kCell + 9, name);
        drawText(cr.get(), size, x + kCell / 2.0, y + kCell + 25, caption);
    }
    return rasterFromSurface(sheet.get());
}

void addContactSheets(AssetPipeline& pipeline) {
    // All sheets are finished before the first is added, so the pipeline is not changed while its
    // atlases are being walked.
    std::vector<std::pair<std::string, Raster>> sheets;
    for (const auto& [atlas, frames] : pipeline.atlases()) sheets.push_back({atlas, contactSheet(atlas, frames)});
    for (auto& [atlas, raster] : sheets) pipeline.addPictureRaster(contactSheetPath(atlas), std::move(raster));
}

}  // namespace assetgen
