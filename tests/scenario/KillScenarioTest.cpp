// A win's progress is stored whole or not at all. The real game wins md:4 and
// is killed with SIGKILL (delivered by strace at the entry of a chosen system
// call on the settings files) at every step of storing it: opening the new
// file, writing it, syncing, closing, each rename. The next launch then reads
// either the progress from before the win or the progress after it, never a
// mix of the two and never nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kMd4 = {"--level", "md:4", "--role", "vampire", "--seed", "1"};
constexpr int kWinFrames = 960;   // the door swallows the player before frame 900
constexpr int kKilled = 128 + 9;  // the shell's status for a command ended by SIGKILL

bool haveStrace() {
    return std::system("strace -V >/dev/null 2>&1") == 0;
}

// Some sandboxes forbid tracing even one's own child; strace is there but cannot work.
bool straceCanTrace() {
    return std::system("strace -f -qq -o /dev/null true >/dev/null 2>&1") == 0;
}

std::string copyOf(const std::string& from, const std::string& name) {
    const std::string to = scenario::freshDataDir(name);
    fs::copy(from, to, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return to;
}

// strace, quiet, following the store's writer thread, stopping the game with
// SIGKILL at the `nth` call of `syscall` that touches its settings files.
std::vector<std::string> killAt(const std::string& dir, const std::string& syscall, int nth) {
    std::vector<std::string> w = {"strace", "-f", "-qq", "-o", "/dev/null"};
    // The leak checker cannot run under a tracer (the sanitizer build); the uncut runs still check leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    w.push_back("-E");
    w.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                "detect_leaks=0");
    for (const char* file : {"/settings.dat", "/settings.tmp", "/settings.bak"}) {
        w.push_back("-P");
        w.push_back(dir + file);
    }
    w.push_back("-e");
    w.push_back("trace=" + syscall);
    w.push_back("-e");
    w.push_back("inject=" + syscall + ":signal=KILL:when=" + std::to_string(nth));
    return w;
}

struct KindOutcome {
    std::string syscall;
    int kills = 0;
    bool outlived = false;  // a run outlived every call of this kind and stored its win
    std::vector<std::string> faults;
};

std::string describe(const rapidjson::Document& stored) {
    return "1204=" + std::to_string(scenario::storedInt(stored, "1204")) +
           " 1204_rate=" + std::to_string(scenario::storedInt(stored, "1204_rate")) +
           " key_bc=" + std::to_string(scenario::storedInt(stored, "key_bc"));
}

// Kills the winning run at the 1st, 2nd ... call of `syscall` until a run outlives them all.
KindOutcome killAtEachCall(const std::string& syscall, const std::string& before,
                           const rapidjson::Document& oldProgress, const rapidjson::Document& newProgress) {
    KindOutcome o;
    o.syscall = syscall;
    for (int nth = 1; nth <= 10; ++nth) {
        const std::string at = syscall + " #" + std::to_string(nth) + ": ";
        const std::string dir = copyOf(before, "kill-" + syscall + std::to_string(nth));
        const scenario::RunResult r = scenario::run(dir, kMd4, scenario::walkIntoTheDoorOfMd4().text(),
                                                    kWinFrames, killAt(dir, syscall, nth));
        const rapidjson::Document stored = scenario::storedValues(dir);
        if (!stored.IsObject()) {
            o.faults.push_back(at + "the stored values cannot be read");
        } else if (!(stored == oldProgress || stored == newProgress)) {
            o.faults.push_back(at + "neither the old nor the new progress: " + describe(stored));
        }
        if (r.status != kKilled) {
            if (r.status != 0) o.faults.push_back(at + "the run failed: " + r.log);
            if (stored.IsObject() && !(stored == newProgress))
                o.faults.push_back(at + "a run that was not killed lost its win: " + describe(stored));
            o.outlived = true;
            return o;
        }
        ++o.kills;
    }
    o.faults.push_back(syscall + ": more calls than storing a win takes");
    return o;
}

TEST(KillScenario, AKillWhileAWinIsStoredLeavesTheOldOrTheNewProgress) {
    ASSERT_TRUE(haveStrace()) << "this scenario needs strace (scripts/setup.sh installs it)";
    if (!straceCanTrace()) GTEST_SKIP() << "this machine does not allow tracing a child process (ptrace)";

    // The progress before: a first launch that stored its starting values and won nothing.
    const std::string before = scenario::freshDataDir("kill-before");
    ASSERT_EQ(0, scenario::run(before, kMd4, "", 60).status);
    const rapidjson::Document oldProgress = scenario::storedValues(before);
    ASSERT_TRUE(oldProgress.IsObject());

    // The progress after: the same folder, the level won, nothing cut short.
    const std::string whole = copyOf(before, "kill-whole");
    const scenario::RunResult won =
        scenario::run(whole, kMd4, scenario::walkIntoTheDoorOfMd4().text(), kWinFrames);
    ASSERT_EQ(0, won.status) << won.log;
    ASSERT_EQ("won", scenario::gameString(won, "result")) << won.out;
    const rapidjson::Document newProgress = scenario::storedValues(whole);
    ASSERT_TRUE(newProgress.IsObject());
    // The win changes more than one value, so a mix could be seen.
    ASSERT_NE(scenario::storedInt(oldProgress, "1204"), scenario::storedInt(newProgress, "1204"));
    ASSERT_NE(scenario::storedInt(oldProgress, "1204_rate"), scenario::storedInt(newProgress, "1204_rate"));
    ASSERT_NE(scenario::storedInt(oldProgress, "key_bc"), scenario::storedInt(newProgress, "key_bc"));

    // Each kind of call in a thread of its own: the runs are separate processes.
    std::vector<std::future<KindOutcome>> kinds;
    for (const char* syscall : {"openat", "write", "fsync", "close", "rename"}) {
        kinds.push_back(std::async(std::launch::async, [&, syscall] {
            return killAtEachCall(syscall, before, oldProgress, newProgress);
        }));
    }
    int kills = 0;
    for (std::future<KindOutcome>& f : kinds) {
        const KindOutcome o = f.get();
        SCOPED_TRACE(o.syscall);
        for (const std::string& fault : o.faults) ADD_FAILURE() << fault;
        EXPECT_TRUE(o.outlived) << "the game never outlived its " << o.syscall << " calls";
        EXPECT_GE(o.kills, 1);
        kills += o.kills;
    }
    // Opening, writing, syncing and closing the new file, both renames, the folder's sync.
    EXPECT_GE(kills, 8);
}

}  // namespace
