#pragma once
// What the command line asked for.
#include <cstdint>
#include <optional>
#include <string>

struct AppConfig {
    bool headless = false;
    std::optional<double> seconds;
    std::string boot = "desktop";
    std::string scene;
    std::string inputScript;
    std::string dumpScene;
    std::string screenshot;
    std::string dataDir;
    uint64_t seed = 0;
    bool seedGiven = false;
    uint64_t monkeySeed = 0;
    bool monkey = false;  // a seeded random player plays headless, then the run is checked
    bool fullscreen = false;
    bool help = false;
};

// The options, one a line, as --help prints them.
const char* UsageText();

// Parses argv; on a bad argument returns false and fills `error`.
bool ParseArgs(int argc, char** argv, AppConfig& cfg, std::string& error);
