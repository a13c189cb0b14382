#include "engine/core/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {
std::string& Assets() {
    static std::string s = [] {
        if (const char* e = std::getenv("GAME_ASSETS")) return std::string(e);
#ifdef GAME_ASSETS_DIR
        return std::string(GAME_ASSETS_DIR);
#else
        return std::string("assets");
#endif
    }();
    return s;
}
std::string& Data() {
    static std::string s;
    return s;
}
std::string& Reported() {  // the data folder whose failure was already logged
    static std::string s;
    return s;
}
}  // namespace

void Paths::SetAssetsDir(std::string dir) { Assets() = std::move(dir); }
void Paths::SetDataDir(std::string dir) {
    Data() = std::move(dir);
    Reported().clear();
}
const std::string& Paths::AssetsDir() { return Assets(); }
const std::string& Paths::DataDir() {
    std::string& d = Data();
    if (d.empty()) d = DefaultDataDir("engine-app", "GAME_DATA_DIR");
    std::error_code ec;
    fs::create_directories(d, ec);
    // Asked for every file path: say it once, the game goes on with what lives in memory.
    if (ec && Reported() != d) {
        Reported() = d;
        Log::Error("The data folder {} could not be made ({}); nothing is saved there, preferences are kept in memory", d,
                   ec.message());
    }
    return d;
}
std::string Paths::AssetPath(const std::string& rel) { return (fs::path(AssetsDir()) / rel).string(); }
std::string Paths::DataPath(const std::string& rel) { return (fs::path(DataDir()) / rel).string(); }

std::string Paths::DefaultDataDir(const std::string& appName, const std::string& envVar) {
    if (const char* e = std::getenv(envVar.c_str()); e && *e) return e;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / appName).string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share" / appName).string();
    return (fs::temp_directory_path() / appName).string();
}

bool Paths::ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return !f.bad();
}

bool Paths::WriteFileAtomic(const std::string& path, const std::string& contents) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;  // a signal (the quit handler) is no failure
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Only bytes known to be on the disk may replace the old file.
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::close(fd);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself lasts a power cut only once the folder is synced too (best effort).
    std::string dir = fs::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace eng
