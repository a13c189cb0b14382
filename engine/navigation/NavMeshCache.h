#pragma once
// Baked navigation tiles kept in the data folder, one file per static geometry, so a later start
// loads the tile instead of baking it again. A file is used only when its checksum holds and the
// geometry and bake configuration it was baked from equal the current ones, byte for byte; any
// other file is ignored (and replaced by the next save).
#include <string>
#include <vector>

namespace eng {

class NavMeshCache {
public:
    // What a tile is baked from: the triangles with their areas, and the bake configuration as
    // raw bytes (settings and the derived grid).
    struct Source {
        const std::vector<float>& verts;
        const std::vector<int>& tris;
        const std::vector<unsigned char>& areas;
        std::string config;
    };

    // The file that holds the tile of this source.
    static std::string PathFor(const Source& source);
    // The tile baked from this source, when a sound file holds it.
    static bool Load(const Source& source, std::string& tile);
    static bool Save(const Source& source, const unsigned char* tile, int size);
};

}  // namespace eng
