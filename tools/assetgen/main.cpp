// assetgen: draws the game's pictures, atlases, fonts and sounds into the
// runtime asset root and checks that every screen finds its frames.
//
//   assetgen --source DIR --out DIR [--classes DIR] [--stamp FILE]
//            [--lenient] [--no-contact] [--threads N]
//
// Exit status 0 when everything was made and every check passed; 1 when an
// input is missing or malformed, a module refused something, an atlas does
// not fit, or (unless --lenient) a screen misses a frame; 2 for bad usage.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/assetgen/AssetPipeline.h"
#include "tools/assetgen/BitmapFont.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Content.h"
#include "tools/assetgen/FrameCheck.h"
#include "tools/assetgen/GlyphSet.h"
#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/ScreenFrames.h"

namespace {

// An empty string stands for an option that was not given: classes and stamp may stay empty, while
// parseArgs refuses an empty source or out.
struct Options {
    std::string source;
    std::string out;
    std::string classes;
    std::string stamp;
    bool lenient = false;
    bool contact = true;
    int threads = 0;
};

// Returns the bad-usage exit status itself, so main can return the call directly.
int usage(const char* why) {
    std::fprintf(stderr,
                 "assetgen: %s\n"
                 "usage: assetgen --source DIR --out DIR [--classes DIR] [--stamp FILE] [--lenient] "
                 "[--no-contact] [--threads N]\n",
                 why);
    return 2;
}

// Fails on an unknown flag, a flag whose value is missing, or a missing source or output
// directory. A repeated flag overwrites the earlier value.
bool parseArgs(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i past the value it takes, so the loop does not read that value as a flag. The
        // next word is taken whatever it looks like: "--out --lenient" sets out to "--lenient".
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string threads;
        if (a == "--source") {
            if (!value(&o->source)) return false;
        } else if (a == "--out") {
            if (!value(&o->out)) return false;
        } else if (a == "--classes") {
            if (!value(&o->classes)) return false;
        } else if (a == "--stamp") {
            if (!value(&o->stamp)) return false;
        } else if (a == "--threads") {
            if (!value(&threads)) return false;
            // Text that is not a number becomes 0, the same as leaving the option out.
            o->threads = std::atoi(threads.c_str());
        } else if (a == "--lenient") {
            o->lenient = true;
        } else if (a == "--no-contact") {
            o->contact = false;
        } else {
            return false;
        }
    }
    return !o->source.empty() && !o->out.empty();
}

class Clock {
public:
    // Returns the seconds since the previous lap, or since construction for the first, and
    // restarts the count. The steady clock keeps changes to the system time out of the figures.
    double lap() {
        auto now = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return s;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

void printAll(const char* kind, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) std::fprintf(stderr, "assetgen: %s: %s\n", kind, l.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, &o)) return usage("bad arguments");
    // clock is lapped after each stage, while total is lapped once, in the summary. The first lap
    // comes after the game art, so that figure includes loading the content.
    Clock clock, total;

    assetgen::GameContent content;
    std::vector<std::string> inputErrors;
    if (!assetgen::loadContent(o.source, &content, &inputErrors)) {
        printAll("error", inputErrors);
        std::fprintf(stderr, "assetgen: the content under %s is incomplete; nothing was generated\n",
                     o.source.c_str());
        return 1;
    }

    // The order from here on matters: the art, sound and font stages fill the pipeline, pack runs
    // once they are done, the screens are checked against the packed result, and encode comes
    // last.
    assetgen::AssetPipeline pipeline(o.source);
    assetgen::drawGameArt(pipeline);
    double tGame = clock.lap();
    assetgen::drawUiArt(pipeline);
    double tUi = clock.lap();
    assetgen::makeSounds(pipeline);
    double tSound = clock.lap();

    assetgen::GlyphSet glyphs;
    std::vector<std::string> glyphErrors;
    // A failure here returns before writeTree, so the output directory has not been touched by it.
    if (!assetgen::collectGameGlyphs(o.source, o.classes, &glyphs, &glyphErrors)) {
        printAll("error", glyphErrors);
        return 1;
    }
    assetgen::makeFonts(pipeline, glyphs);
    double tFonts = clock.lap();

    pipeline.pack();
    assetgen::CheckReport check =
        assetgen::checkScreens(assetgen::buildScreens(content), pipeline, assetgen::loadableAtlases(content));
    // Added after the check, so the sheets are not in the pipeline when the screens are checked,
    // but before encode, so they are included in its input.
    if (o.contact) assetgen::addContactSheets(pipeline);
    double tPack = clock.lap();

    std::map<std::string, std::vector<uint8_t>> files = pipeline.encode(o.threads);
    double tEncode = clock.lap();
    // The tree is written before the collected errors are examined, so a run that exits with 1 may
    // already have updated it.
    assetgen::WriteReport written = assetgen::writeTree(o.out, files);
    double tWrite = clock.lap();

    size_t frames = 0;
    for (const auto& [atlas, list] : pipeline.atlases()) frames += list.size();
    std::fprintf(stderr,
                 "assetgen: %zu atlases (%zu frames), %zu pictures, %zu other files; %d written, %d unchanged, "
                 "%d removed\n",
                 pipeline.atlases().size(), frames, pipeline.pictures().size(), pipeline.files().size(),
                 written.written, written.unchanged, written.removed);
    std::fprintf(stderr,
                 "assetgen: seconds: game art %.2f, UI art %.2f, sounds %.2f, fonts %.2f, pack and check %.2f, "
                 "encode %.2f, write %.2f, total %.2f\n",
                 tGame, tUi, tSound, tFonts, tPack, tEncode, tWrite, total.lap());

    printAll("warning", pipeline.warnings());
    bool failed = false;
    // Errors from drawing, writing and checking are gathered and printed together, so one run
    // reports them all instead of ending at the first.
    if (!pipeline.errors().empty() || !written.errors.empty() || !check.errors.empty()) {
        printAll("error", pipeline.errors());
        printAll("error", written.errors);
        printAll("error", check.errors);
        failed = true;
    }
    if (!check.missing.empty()) {
        printAll(o.lenient ? "warning" : "error", check.missing);
        std::fprintf(stderr, "assetgen: %zu frames, pictures or files that screens use are missing%s\n",
                     check.missing.size(),
                     o.lenient ? " (lenient run: not a failure)" : " (configure with -DFL_ASSETGEN_STRICT=OFF to "
                                                                   "build anyway)");
        // A lenient run only keeps missing frames from causing a failure; a failure already set by
        // the errors above stands.
        failed = failed || !o.lenient;
    }
    if (failed) return 1;
    // Reached only on success. A failed run leaves any earlier stamp as it was, and a successful
    // one rewrites it even though the text is the same.
    if (!o.stamp.empty()) {
        std::ofstream stamp(o.stamp, std::ios::trunc);
        stamp << "assetgen ok\n";
    }
    return 0;
}
