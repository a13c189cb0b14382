/*
 * Keeps baked navigation tiles on disk, one file per distinct bake input. The header holds the
 * complete input, and its hash gives the file name, so any change in geometry or settings leads to
 * another file. Load checks size, checksum and header before handing out the tile; Save writes the
 * same layout, and both must build the header through the same function.
 */
#include "engine/navigation/NavMeshCache.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng {

namespace {
constexpr uint32_t kMagic = 0x314d4e4e;  // "NNM1"
// Part of the header, so raising it makes all older files unreachable.
constexpr uint32_t kVersion = 1;

uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

template <class T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof(T));
}
// The length in front keeps neighbouring arrays apart: without it, bytes moved from the end of one
// to the start of the next would give the same header.
void PutBytes(std::string& out, const void* p, size_t n) {
    Put(out, static_cast<uint64_t>(n));
    out.append(static_cast<const char*>(p), n);
}

// The part of a file that names its source: compared whole against the current one.
std::string Header(const NavMeshCache::Source& s) {
    std::string h;
    Put(h, kMagic);
    Put(h, kVersion);
    PutBytes(h, s.config.data(), s.config.size());
    PutBytes(h, s.verts.data(), s.verts.size() * sizeof(float));
    PutBytes(h, s.tris.data(), s.tris.size() * sizeof(int));
    PutBytes(h, s.areas.data(), s.areas.size());
    return h;
}
}  // namespace

std::string NavMeshCache::PathFor(const Source& s) {
    const std::string h = Header(s);
    char name[40];
    std::snprintf(name, sizeof name, "navmesh/%016llx.bin", static_cast<unsigned long long>(Fnv(h.data(), h.size())));
    return Paths::DataPath(name);
}

bool NavMeshCache::Load(const Source& s, std::string& tile) {
    tile.clear();
    const std::string path = PathFor(s);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    std::string file;
    if (!Paths::ReadFile(path, file)) return false;
    // header, tile size, tile, checksum of everything before it
    const std::string header = Header(s);
    // Everything except the tile: the header, the tile's length and the checksum.
    const size_t fixed = header.size() + sizeof(uint64_t) + sizeof(uint64_t);
    uint64_t size = 0, sum = 0;
    if (file.size() >= fixed) {
        std::memcpy(&size, file.data() + header.size(), sizeof size);
        std::memcpy(&sum, file.data() + file.size() - sizeof sum, sizeof sum);
    }
    // The order matters: the subtraction would wrap for a file shorter than `fixed`. With a header
    // of 100 bytes and a tile of 50, the file has 166, fixed is 116 and 50 must remain. The header
    // comparison catches two inputs whose hashes are equal.
    if (file.size() < fixed || size == 0 || size != file.size() - fixed ||
        Fnv(file.data(), file.size() - sizeof sum) != sum || file.compare(0, header.size(), header) != 0) {
        Log::Warning("Navigation mesh: the cached bake {} does not match this scene; baking again", path);
        return false;
    }
    tile.assign(file, header.size() + sizeof(uint64_t), size);
    return true;
}

bool NavMeshCache::Save(const Source& s, const unsigned char* tile, int size) {
    if (!tile || size <= 0) return false;
    const std::string path = PathFor(s);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string file = Header(s);
    PutBytes(file, tile, static_cast<size_t>(size));
    // The checksum is computed before Put appends it, so it covers everything in front of itself.
    Put(file, Fnv(file.data(), file.size()));
    if (Paths::WriteFileAtomic(path, file)) return true;
    Log::Warning("Navigation mesh: could not keep the bake in {}", path);
    return false;
}

}  // namespace eng
