/*
 * Lists the game's sound files as recipes and delivers them to an asset sink. Each recipe pairs a
 * path with a closure that synthesises and encodes on demand, so building the list renders
 * nothing. makeSounds runs the closures through parallelFor into one result slot per recipe, then
 * walks the slots in list order, so the sink sees the same order whichever recipe finishes first.
 */
#include "Sounds.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "Effects.h"
#include "Mp3Encoder.h"
#include "Music.h"
#include "tools/assetgen/AssetPipeline.h"
#include "tools/assetgen/Parallel.h"

namespace assetgen {

namespace sound {

namespace {
constexpr int kMusicQuality = 5;   // about 130 kbit/s for stereo
constexpr int kEffectQuality = 4;  // about 90 kbit/s for mono

SoundRecipe music(std::string path, Stereo (*tune)()) {
    return {std::move(path), [tune] { return encodeMp3(tune(), kMusicQuality); }};
}

// Takes a std::function rather than a plain pointer, so the role lines below can pass lambdas that
// carry their arguments.
SoundRecipe effect(std::string path, std::function<Mono()> make) {
    return {std::move(path), [make] { return encodeMp3(make(), kEffectQuality); }};
}
}  // namespace

std::vector<SoundRecipe> soundRecipes() {
    std::vector<SoundRecipe> list = {
        music("music/bg/music_main_bg.mp3", menuTheme),
        music("music/bg/music_game_cl.mp3", jungleTheme),
        music("music/bg/music_game_md.mp3", graveyardTheme),
        music("music/bg/music_game_bc.mp3", glacierTheme),
        music("music/bg/music_game_boss.mp3", bossTheme),
        effect("music/soundEffect/ui_click.mp3", uiClick),
        effect("music/soundEffect/ui_item_in.mp3", uiItemIn),
        effect("music/soundEffect/ui_item_out.mp3", uiItemOut),
        effect("music/soundEffect/item_get_little_coin.mp3", coinLittle),
        effect("music/soundEffect/item_get_big_coin.mp3", coinBig),
        effect("music/soundEffect/item_get_bombnum.mp3", bombNum),
        effect("music/soundEffect/item_get_shoe.mp3", shoe),
        effect("music/soundEffect/item_get_power.mp3", power),
        effect("music/soundEffect/item_use_hp.mp3", useHp),
        effect("music/soundEffect/item_put_bomb.mp3", putBomb),
        effect("music/soundEffect/item_bomb_explode.mp3", explode),
        effect("music/soundEffect/scene_item_bombed.mp3", blockBroken),
        effect("music/soundEffect/scene_move_box.mp3", moveBox),
        effect("music/soundEffect/monster_bombed_dead.mp3", monsterDead),
        effect("music/soundEffect/player_low_hp.mp3", lowHp),
        effect("music/soundEffect/ingame_win.mp3", win),
        effect("music/soundEffect/ingame_fail.mp3", fail),
        effect("music/soundEffect/play_enter_tongguandian.mp3", enterDoor),
        effect("music/soundEffect/ingame_count_number.mp3", countNumber),
    };
    struct Line {
        const char* format;
        RoleLine line;
    };
    // Each format is combined with each role, so four roles and four lines add 16 recipes, such as
    // "music/soundEffect/player_vampire_birth.mp3".
    static const Line kLines[] = {{"music/soundEffect/player_%s_birth.mp3", RoleLine::Birth},
                                  {"music/soundEffect/player_%s_attacked.mp3", RoleLine::Attacked},
                                  {"music/soundEffect/player_%s_death.mp3", RoleLine::Death},
                                  {"music/soundEffect/player_%s_random.mp3", RoleLine::Random}};
    for (const char* role : {"vampire", "zombie", "smurf", "viking"}) {
        for (const Line& l : kLines) {
            std::string path = l.format;
            // Every format must contain "%s": without it find returns npos and replace throws
            // std::out_of_range.
            path.replace(path.find("%s"), 2, role);
            const std::string name = role;
            const RoleLine line = l.line;
            // The closure runs long after this loop has ended, so it captures its own copies of
            // the name and the line.
            list.push_back(effect(path, [name, line] { return roleVoice(name, line); }));
        }
    }
    return list;
}

}  // namespace sound

void makeSounds(AssetSink& sink) {
    const std::vector<sound::SoundRecipe> list = sound::soundRecipes();
    // Both vectors get their full size before the work starts. Each call then touches only its own
    // index, which needs no lock and moves no other slot.
    std::vector<std::vector<uint8_t>> files(list.size());
    std::vector<std::string> errors(list.size());
    // Every file is made on its own, so threads change the speed but never the bytes.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of one
    // above; the upper bound here is four.
    parallelFor(list.size(), static_cast<int>(std::min(cores, 4u)), [&](size_t i) {
        // Turning the exception into text keeps one failed recipe from stopping the others and
        // lets it be reported in list order later.
        try {
            files[i] = list[i].make();
        } catch (const std::exception& e) {
            errors[i] = e.what();
        }
    });
    // A file that could not be made is left out and fails the run, never written empty.
    auto* pipeline = dynamic_cast<AssetPipeline*>(&sink);
    for (size_t i = 0; i < list.size(); ++i) {
        // An empty message marks a recipe that succeeded.
        if (errors[i].empty()) {
            sink.addFile(list[i].path, files[i]);
            continue;
        }
        const std::string message = "sound \"" + list[i].path + "\": " + errors[i];
        // An AssetPipeline is given each failure and the loop goes on, so one run can report
        // several. With another sink the first failure throws, after the files before it have
        // already been added.
        if (!pipeline) throw std::runtime_error(message);
        pipeline->addError(message);
    }
}

}  // namespace assetgen
