/*
 * Turns the command line into an AppOptions and holds the help text that describes it. The
 * arguments are read left to right, and the first bad one stores a message in error and ends the
 * reading, so options before it are set and those after it are not. Nothing is printed or thrown
 * here: the caller has to look at error before it relies on the other fields.
 */
#include "app/AppOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
// Accepts text only if strtol consumes all of it: "12x" stops at the x and fails, while "+5"
// passes. On failure out keeps its old value.
bool readLong(const char* text, long& out) {
    // Without this test an empty text would pass as 0, since strtol then leaves end on the
    // terminating NUL.
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would reject
    // a good number.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
// A whole number that fits an int.
bool readInt(const char* text, long& out) { return readLong(text, out) && out >= INT_MIN && out <= INT_MAX; }
}  // namespace

AppOptions AppOptions::parse(int argc, char** argv) {
    AppOptions o;
    bool modeGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument whatever it looks like and moves i past it, so the loop
        // does not read the value as an option. On the last argument it sets error and leaves dst
        // alone.
        auto next = [&](std::string& dst) {
            if (i + 1 >= argc) {
                o.error = a + " needs a value";
                return false;
            }
            dst = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--frame-times") {
            o.frameTimes = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!next(v)) break;
            if (!readInt(v.c_str(), n) || n < 0) {
                o.error = "--frames takes a whole number from 0 to " + std::to_string(INT_MAX);
                break;
            }
            o.frames = n;
        } else if (a == "--stages") {
            long n = 0;
            if (!next(v)) break;
            if (!readInt(v.c_str(), n) || n < 1) {
                o.error = "--stages takes a whole number from 1 to " + std::to_string(INT_MAX);
                break;
            }
            o.autoplayStages = static_cast<int>(n);
            // Lets a caller tell "--stages 3" from the default of 3, which matters to "--mode all"
            // with its own counts.
            o.stagesSet = true;
        } else if (a == "--bonus-stage") {
            long n = 0;
            if (!next(v)) break;
            if (!readInt(v.c_str(), n) || (n != 1 && n != 2)) {
                o.error = "--bonus-stage takes 1 (weapon stage) or 2 (basketball stage)";
                break;
            }
            // 0 is left to mean that no bonus stage was asked for; the check after the loop relies
            // on it.
            o.bonusStage = static_cast<int>(n);
        } else if (a == "--seed") {
            long n = 0;
            if (!next(v)) break;
            // Read as a long, so seeds above INT_MAX pass where long is wider; refusing negatives
            // keeps -1 from wrapping to a huge unsigned seed.
            if (!readLong(v.c_str(), n) || n < 0) {
                o.error = "--seed takes a whole number >= 0";
                break;
            }
            o.seed = static_cast<uint64_t>(n);
            o.seedSet = true;
        } else if (a == "--data-dir" || a == "--content-dir") {
            std::string& dir = a == "--data-dir" ? o.dataDir : o.contentDir;
            if (!next(dir)) break;
            // An empty folder name is a mistake, not a request for the default.
            if (dir.empty()) {
                o.error = a + " needs a folder";
                break;
            }
        } else if (a == "--screenshot") {
            if (!next(o.screenshot)) break;
        } else if (a == "--mode") {
            if (!next(o.mode)) break;
            // Needed because "--mode normal" stores the same text as the default. The clash is
            // tested after the loop, so the order of the two options does not matter.
            modeGiven = true;
            if (o.mode != "normal" && o.mode != "challenge" && o.mode != "arena" && o.mode != "bonus" &&
                o.mode != "all") {
                o.error = "--mode takes normal, challenge, arena, bonus or all";
                break;
            }
        } else {
            o.error = "unknown option " + a;
            break;
        }
    }
    // The bonus stage is its own road: the pair is refused rather than one of them ignored.
    if (o.error.empty() && modeGiven && o.bonusStage != 0)
        o.error = "--bonus-stage plays its own stage and cannot be given with --mode";
    return o;
}

// The defaults and ranges here are plain text: a change to parse or to a field's initial value has
// to be repeated by hand.
std::string AppOptions::usage() {
    return "usage: game [options]\n"
           "  --headless        run without a window (simulated clock, 1/60 s a frame)\n"
           "  --autoplay        a scripted player plays the game\n"
           "  --stages N        stages (runs) the scripted player plays per mode (default 3)\n"
           "  --mode M          what the scripted player plays: normal (default), challenge, arena,\n"
           "                    bonus (the daily challenge's entries) or all (3 normal, 2 challenge,\n"
           "                    1 arena, 3 bonus, or --stages N of each, in one process)\n"
           "  --bonus-stage N   play bonus stage N (1 weapon, 2 basketball) from the challenge lobby\n"
           "  --frames N        stop after N frames\n"
           "  --seed S          seed of the random source (default: from the clock)\n"
           "  --data-dir D      folder of the save data\n"
           "  --content-dir C   folder of the packed content\n"
           "  --screenshot F    write a PNG of the run's last frame to F when the run ends (needs a\n"
           "                    display, e.g. Xvfb); exit status 5 when none could be written\n"
           "  --realtime        pace headless frames to real time\n"
           "  --frame-times     at exit, log the frames' times (events, logic, draw and swap; the\n"
           "                    pacing's wait left out): count, p50, p99, frames over 16.67 ms\n"
           "  --help            this text\n";
}
