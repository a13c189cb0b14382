#include "app/AppConfig.h"

#include <cstdlib>
#include <string_view>

bool ParseArgs(int argc, char** argv, AppConfig& cfg, std::string& error) {
    auto need = [&](int& i, std::string_view flag) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        const char* v = nullptr;
        if (a == "--headless") cfg.headless = true;
        else if (a == "--fullscreen") cfg.fullscreen = true;
        else if (a == "--seconds") {
            if (!(v = need(i, a))) return false;
            char* end = nullptr;
            double s = std::strtod(v, &end);
            if (!end || *end || s < 0) {
                error = "--seconds needs a number of seconds";
                return false;
            }
            cfg.seconds = s;
        } else if (a == "--boot") {
            if (!(v = need(i, a))) return false;
            cfg.boot = v;
            if (cfg.boot != "desktop" && cfg.boot != "phone") {
                error = "--boot takes desktop or phone";
                return false;
            }
        } else if (a == "--scene") {
            if (!(v = need(i, a))) return false;
            cfg.scene = v;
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
        } else if (a == "--seed") {
            if (!(v = need(i, a))) return false;
            char* end = nullptr;
            cfg.seed = std::strtoull(v, &end, 10);
            if (!end || *end) {
                error = "--seed needs a whole number";
                return false;
            }
            cfg.seedGiven = true;
        } else {
            error = "unknown option " + std::string(a);
            return false;
        }
    }
    return true;
}
