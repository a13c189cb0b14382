#pragma once
// Where things live: read-only built-in assets and the player's persistent data folder.
#include <string>

namespace eng {

class Paths {
public:
    static void SetAssetsDir(std::string dir);
    static void SetDataDir(std::string dir);
    static const std::string& AssetsDir();
    static const std::string& DataDir();  // created on first use; one that can't be is reported once
    static std::string AssetPath(const std::string& relative);
    static std::string DataPath(const std::string& relative);
    // $XDG_DATA_HOME/<app> (or ~/.local/share/<app>), unless the named environment variable says otherwise.
    static std::string DefaultDataDir(const std::string& appName, const std::string& envVar);
    static bool ReadFile(const std::string& path, std::string& out);
    // Writes beside the target and renames over it, so a crash never leaves half a file.
    static bool WriteFileAtomic(const std::string& path, const std::string& contents);
};

}  // namespace eng
