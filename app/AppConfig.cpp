/*
 * Turns the command line into an AppConfig. ParseArgs goes through the words from left to right,
 * writes each option straight into cfg and stops at the first bad one with a message in error, so
 * after a false return cfg may be half filled. Numbers are checked strictly before they are
 * stored. Options that exclude each other are compared after the loop, so their order on the
 * command line doesn't matter.
 */
#include "app/AppConfig.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

const char* UsageText() {
    return "usage: game [options]\n"
           "  --headless            no window, fixed frame delta (also the default when there is no display)\n"
           "  --seconds N           stop after N seconds of game frames (default: until quit)\n"
           "  --boot desktop|phone  which boot scene starts (default desktop)\n"
           "  --scene NAME          start a scene directly, in place of a boot scene\n"
           "  --input-script FILE   inject timed device events from a JSON file\n"
           "  --dump-scene FILE     write the live scene to FILE at the end\n"
           "  --screenshot FILE     write the frame at --seconds (default 0) to FILE as a PNG, then quit\n"
           "  --fullscreen          open the window full screen (F11 toggles)\n"
           "  --seed N              seed of the game's random generator\n"
           "  --data-dir DIR        saved data folder\n"
           "  --monkey SEED         a seeded random player plays headless; the run is checked at the end\n"
           "  --help                print these options\n"
           "Quit: close the window, or Ctrl+C (SIGINT or SIGTERM) in the terminal; headless runs stop\n"
           "after --seconds or when interrupted. Escape gives the mouse back in the window.\n";
}

namespace {
// A finite number of seconds, 0 or more; strtod alone takes "", "nan", "inf" and overflows.
bool ReadSeconds(const char* v, double& out) {
    if (!*v) return false;
    errno = 0;
    char* end = nullptr;
    double s = std::strtod(v, &end);
    // end == v means no number at all ("abc"), a nonzero *end means text left over ("5s"), and
    // ERANGE a value out of range ("1e999"). out is written after the checks, so a refused value
    // leaves it alone.
    if (end == v || *end || errno == ERANGE || !std::isfinite(s) || s < 0) return false;
    out = s;
    return true;
}
}  // namespace

bool ParseArgs(int argc, char** argv, AppConfig& cfg, std::string& error) {
    // Steps i onto the option's value, so the loop doesn't read that word as an option of its own.
    // The next word is taken whatever it looks like; when there is none, error is filled and the
    // caller returns false.
    auto need = [&](int& i, std::string_view flag) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    // cfg.boot starts out as "desktop", so its value can't tell whether --boot was given; the
    // clash with --scene needs this flag.
    bool bootGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        const char* v = nullptr;
        if (a == "--help" || a == "-h") cfg.help = true;
        else if (a == "--headless") cfg.headless = true;
        else if (a == "--fullscreen") cfg.fullscreen = true;
        else if (a == "--seconds") {
            if (!(v = need(i, a))) return false;
            double s = 0;
            if (!ReadSeconds(v, s)) {
                error = "--seconds needs a number of seconds (0 or more), not '" + std::string(v) + "'";
                return false;
            }
            cfg.seconds = s;
        } else if (a == "--boot") {
            if (!(v = need(i, a))) return false;
            cfg.boot = v;
            bootGiven = true;
            if (cfg.boot != "desktop" && cfg.boot != "phone") {
                error = "--boot takes desktop or phone";
                return false;
            }
        } else if (a == "--scene") {
            if (!(v = need(i, a))) return false;
            cfg.scene = v;
            if (cfg.scene.empty()) {
                error = "--scene needs a scene name";
                return false;
            }
        } else if (a == "--input-script") {
            if (!(v = need(i, a))) return false;
            cfg.inputScript = v;
        } else if (a == "--dump-scene") {
            if (!(v = need(i, a))) return false;
            cfg.dumpScene = v;
        } else if (a == "--screenshot") {
            if (!(v = need(i, a))) return false;
            cfg.screenshot = v;
        } else if (a == "--data-dir") {
            if (!(v = need(i, a))) return false;
            cfg.dataDir = v;
        } else if (a == "--seed" || a == "--monkey") {
            if (!(v = need(i, a))) return false;
            // strtoull takes "" as 0 and wraps "-1"; a seed is digits only.
            errno = 0;
            char* end = nullptr;
            uint64_t seed = std::strtoull(v, &end, 10);
            // The first character must be a digit, which turns away "", "-1", "+5" and " 5"; *end
            // turns away "12x", and ERANGE a number that needs more than 64 bits.
            if (*v < '0' || *v > '9' || *end || errno == ERANGE) {
                error = std::string(a) + " needs a whole number";
                return false;
            }
            if (a == "--monkey") {
                cfg.monkeySeed = seed;
                // The random player has no window, so --monkey switches headless on by itself; its
                // seed is kept apart from that of --seed.
                cfg.monkey = cfg.headless = true;
            } else {
                cfg.seed = seed;
                cfg.seedGiven = true;
            }
        } else {
            error = "unknown option " + std::string(a) + " (--help lists the options)";
            return false;
        }
    }
    if (cfg.monkey && !cfg.screenshot.empty()) {
        error = "--monkey and --screenshot cannot be used together: the monkey plays headless";
        return false;
    }
    if (bootGiven && !cfg.scene.empty()) {
        error = "--scene and --boot cannot be used together: --scene starts that scene in place of a boot scene";
        return false;
    }
    return true;
}
