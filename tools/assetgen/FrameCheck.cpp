/*
 * Compares what each screen asks for with what the pipeline holds and reports the differences as
 * text, without changing either. checkScreens first indexes which atlases hold each frame, then
 * takes the screens one by one: it looks up their frames, measures them, and checks role sheets,
 * pictures and files. Lines gather in a set and a map before they reach the report, so identical
 * errors appear once, screens lacking the same thing share a line, and both lists come out sorted.
 */
#include "tools/assetgen/FrameCheck.h"

#include <map>
#include <set>

namespace assetgen {
namespace {

std::string sizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// Lists a few screen names and how many there are in all.
std::string screensText(const std::vector<std::string>& names) {
    std::string s;
    // Five names a to e come out as "a, b, c and 2 more".
    size_t shown = std::min<size_t>(names.size(), 3);
    for (size_t i = 0; i < shown; ++i) s += (i ? ", " : "") + names[i];
    if (names.size() > shown) s += " and " + std::to_string(names.size() - shown) + " more";
    return s;
}

// Gives the end of a sentence the caller has begun with the frame's name, or an empty string when
// the size fits. The first test that fails decides the text.
std::string sizeProblem(const FrameRule& rule, FrameSize size) {
    // An exact size applies only when the rule gives both width and height; a zero in either turns
    // this test off.
    if (rule.width && rule.height && (size.width != rule.width || size.height != rule.height))
        return "is " + sizeText(size.width, size.height) + ", its layout needs exactly " +
               sizeText(rule.width, rule.height);
    // The test for more than one column also keeps a zero out of the modulo.
    if (rule.columns > 1 && size.width % rule.columns != 0)
        return "is " + std::to_string(size.width) + " pixels wide, not a multiple of its " +
               std::to_string(rule.columns) + " columns";
    if (rule.rows > 1 && size.height % rule.rows != 0)
        return "is " + std::to_string(size.height) + " pixels high, not a multiple of its " +
               std::to_string(rule.rows) + " rows";
    // Catches what the multiples let through: a width of 0 divides evenly by 4 columns but is
    // smaller than 4.
    if (size.width < rule.columns || size.height < rule.rows) return "is too small for its frame grid";
    return {};
}

// The walking and breathing sheets are cut in cells of the entrance sheet's
// half width and full height; rows and frame counts by role.
struct RoleLayout {
    int breathingFrames;
    int walkRows;
    int walkMaxFrames;
};

// Values are in the order of RoleLayout's fields. Any role not named here gets the last line, so a
// new role with other row or frame counts needs its own entry.
RoleLayout roleLayout(const std::string& role) {
    if (role == "vampire") return {4, 8, 9};
    if (role == "viking") return {2, 8, 8};
    if (role == "zombie") return {2, 6, 11};
    return {2, 7, 8};
}

// found holds only the frames that this screen's rules name and its atlases contain. A sheet
// absent from it is skipped here, since the frame loop in checkScreens reports the ones a rule
// asked for.
void checkRoleSheets(const std::string& role, const std::map<std::string, std::pair<std::string, FrameSize>>& found,
                     std::set<std::string>* errors) {
    auto get = [&](const std::string& frame) -> const FrameSize* {
        auto it = found.find(frame);
        return it == found.end() ? nullptr : &it->second.second;
    };
    const FrameSize* entrance = get(role + "_chuchang.png");
    // The cell size is derived from this sheet, so without one that halves evenly there is nothing
    // to measure the others against.
    if (!entrance || entrance->width < 2 || entrance->width % 2) return;
    int w = entrance->width / 2, h = entrance->height;
    RoleLayout layout = roleLayout(role);
    struct Need {
        std::string frame;
        int width, height;
        const char* what;
    };
    // For "zombie" with an entrance sheet of 200 x 120 the cell is 100 x 120, so breathing needs 2
    // * 100 by 4 * 120 = 200 x 480 and walking 11 * 100 by 6 * 120 = 1100 x 720.
    const Need needs[] = {
        {role + "_huxi.png", layout.breathingFrames * w, 4 * h, "4 rows of breathing"},
        {role + ".png", layout.walkMaxFrames * w, layout.walkRows * h, "the walking, falling and dying rows"},
    };
    for (const Need& n : needs) {
        const FrameSize* s = get(n.frame);
        if (!s) continue;
        // These are minimums; a larger sheet passes.
        if (s->width < n.width || s->height < n.height)
            errors->insert("frame \"" + n.frame + "\" is " + sizeText(s->width, s->height) + "; " + n.what +
                           " in cells of " + sizeText(w, h) + " (half the entrance sheet \"" + role +
                           "_chuchang.png\") need at least " + sizeText(n.width, n.height));
    }
}

}  // namespace

CheckReport checkScreens(const std::vector<Screen>& screens, const AssetPipeline& assets,
                         const std::vector<std::string>& loadableAtlases) {
    CheckReport report;
    std::set<std::string> errors;
    // frame -> atlases holding it
    std::map<std::string, std::vector<std::string>> where;
    for (const auto& [atlas, frames] : assets.atlases())
        for (const NamedRaster& f : frames) where[f.name].push_back(atlas);

    std::set<std::string> loadable(loadableAtlases.begin(), loadableAtlases.end());
    for (const auto& [atlas, frames] : assets.atlases())
        if (!loadable.count(atlas))
            errors.insert("atlas \"" + atlas + "\" (" + std::to_string(frames.size()) +
                          " frames) is loaded by no screen, so its frames are never found");

    // Missing things, keyed by what is missing, with the screens that miss it.
    std::map<std::string, std::vector<std::string>> missing;
    for (const Screen& screen : screens) {
        // As a set, an atlas the screen lists twice is checked and counted once.
        std::set<std::string> loads(screen.atlases.begin(), screen.atlases.end());
        // A listed atlas that was never written fails its load at run time.
        for (const std::string& atlas : loads)
            if (!assets.atlases().count(atlas))
                missing["atlas \"" + atlas + "\" is loaded but not drawn"].push_back(screen.name);
        std::map<std::string, std::pair<std::string, FrameSize>> found;
        for (const FrameRule& rule : screen.frames) {
            // Holds the atlases that both contain the frame and are loaded by this screen. None
            // makes the frame missing; more than one is an error, but the first is still measured.
            std::vector<std::string> in;
            auto w = where.find(rule.frame);
            if (w != where.end())
                for (const std::string& atlas : w->second)
                    if (loads.count(atlas)) in.push_back(atlas);
            if (in.empty()) {
                // The key leaves out the screen's name, so screens lacking the same frame for the
                // same use collect under one line.
                std::string key = "frame \"" + rule.frame + "\" (" + rule.use + ")";
                if (w != where.end()) {
                    key += " is only in atlas \"" + w->second.front() + "\", which these screens do not load";
                } else {
                    key += " is not drawn";
                }
                missing[key].push_back(screen.name);
                continue;
            }
            if (in.size() > 1)
                errors.insert("frame \"" + rule.frame + "\" is in both \"" + in[0] + "\" and \"" + in[1] +
                              "\", which one screen (" + screen.name + ") loads together");
            FrameSize size;
            // The index has already shown that this atlas holds the frame, so the lookup is for
            // its size alone.
            assets.frameSize(in.front(), rule.frame, &size);
            found[rule.frame] = {in.front(), size};
            std::string problem = sizeProblem(rule, size);
            if (!problem.empty())
                errors.insert("frame \"" + rule.frame + "\" (" + rule.use + ") in \"" + in.front() + "\" " + problem);
        }
        // Has to wait until the frame loop is done, because it compares sheets with each other and
        // needs their sizes in found.
        if (!screen.role.empty()) checkRoleSheets(screen.role, found, &errors);
        // A picture rule with a zero width or height asks only that the picture exists.
        for (const PictureRule& p : screen.pictures) {
            auto it = assets.pictures().find(p.path);
            if (it == assets.pictures().end()) {
                missing["picture \"" + p.path + "\" (" + p.use + ") is not drawn"].push_back(screen.name);
            } else if (p.width && p.height && (it->second.width != p.width || it->second.height != p.height)) {
                errors.insert("picture \"" + p.path + "\" (" + p.use + ") is " +
                              sizeText(it->second.width, it->second.height) + ", needs " +
                              sizeText(p.width, p.height));
            }
        }
        for (const std::string& f : screen.files)
            if (!assets.files().count(f)) missing["file \"" + f + "\" is not made"].push_back(screen.name);
    }
    for (const auto& [what, names] : missing)
        report.missing.push_back(what + "; needed by " + screensText(names));
    report.errors.assign(errors.begin(), errors.end());
    return report;
}

}  // namespace assetgen
