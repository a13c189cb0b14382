// Writes the game's clips, transitions, masks and the humanoid template from their descriptions:
//   clipgen <assets folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/clipgen/ClipGen.h"

namespace {
namespace fs = std::filesystem;

// Top-level keys and array entries one per line; everything deeper on that line.
std::string Layout(const nlohmann::json& j) {
    // Anything but an object comes back on one line, without the final newline that objects get.
    if (!j.is_object()) return j.dump();
    std::string out = "{\n";
    size_t i = 0;
    for (auto& [k, v] : j.items()) {
        out += "  " + nlohmann::json(k).dump() + ": ";
        // The first element alone picks the layout: [[0,1],[2,3]] gets a line per entry, while
        // [1,2] stays on its key's line. The empty test must come before v[0], which an empty
        // array doesn't have.
        if (v.is_array() && !v.empty() && (v[0].is_object() || v[0].is_array())) {
            out += "[\n";
            for (size_t e = 0; e < v.size(); ++e) out += "    " + v[e].dump() + (e + 1 < v.size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += v.dump();
        }
        // With two keys the first gets a comma (1 < 2) and the last none (2 < 2), since JSON
        // allows no trailing comma.
        out += ++i < j.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}

bool Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Replaces an existing file; binary mode keeps "\n" line ends on Windows too.
    std::ofstream f(path, std::ios::binary);
    f << text;
    if (!f) {
        std::fprintf(stderr, "clipgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}
}  // namespace

// Stops at the first failed write with 1, leaving the files already written in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipgen <assets folder>\n");
        return 2;
    }
    const fs::path assets = argv[1];
    int count = 0;
    for (const auto& recipe : clipgen::AllClips()) {
        if (!Write(assets / "clips" / (recipe.name + ".json"), Layout(clipgen::BuildClip(recipe)))) return 1;
        ++count;
    }
    // These paths are relative to the clips folder, and their files stay out of the printed count.
    for (const auto& [path, j] : clipgen::AllTransitions())
        if (!Write(assets / "clips" / path, j.dump(2) + "\n")) return 1;
    if (!Write(assets / "templates" / "Humanoid.json", clipgen::HumanoidTemplate().dump(2) + "\n")) return 1;
    std::printf("clipgen: %d clips written under %s\n", count, (assets / "clips").string().c_str());
    return 0;
}
