// The bake of a scene's static geometry is kept in the data folder: the next bake of the same
// geometry and settings loads it, and a damaged or foreign file is ignored and baked over.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

// A floor and a wall are the geometry to bake. The floor's top is at y = -0.5 + 0.5 = 0, and the
// wall covers x from -6 to 6 and z from -0.5 to 0.5, leaving a way round both ends.
class NavMeshCacheTest : public ::testing::Test {
protected:
    NavMeshCacheTest() {
        tw.engine().AddModule<PhysicsModule>();
        tw.engine().AddModule<NavigationModule>();
        GameObject* floor = tw.Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        wall = tw.Create("Wall");
        wall->transform().SetPosition({0, 1, 0});
        wall->AddComponent<BoxCollider>()->SetSize({12, 2, 1});
    }
    // The settings are global and one test changes them, so the defaults are put back for
    // whichever test runs next.
    ~NavMeshCacheTest() override { NavMesh::Settings() = NavMeshBuildSettings{}; }

    // The error code overload yields an empty list when the folder does not exist, instead of
    // throwing. Sorting makes the order independent of the file system.
    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(tw.DataDir()) / "navmesh", ec))
            if (e.path().extension() == ".bin") out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Counts captured log lines that contain the text; the comparison adds 1 or 0.
    static int Logged(const std::string& part) {
        int n = 0;
        for (const std::string& line : Log::Captured()) n += line.find(part) != std::string::npos;
        return n;
    }
    // Bakes and reports whether the mesh came from the cache.
    bool BakeFromCache() {
        // Cleared at the start and not at the end, so a test can still search the log of this bake
        // after the call returns.
        Log::ClearCaptured();
        EXPECT_TRUE(NavMesh::Bake());
        return Logged("loaded the cached bake") == 1;
    }
    // The path round the wall: the same mesh gives the same corners.
    static std::vector<Vector3> Path() {
        std::vector<Vector3> corners;
        EXPECT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, corners));
        return corners;
    }

    testing_support::TestWorld tw;
    GameObject* wall = nullptr;
};

TEST_F(NavMeshCacheTest, TheSecondBakeOfTheSameGeometryLoadsTheFirstOne) {
    EXPECT_FALSE(BakeFromCache());
    ASSERT_EQ(CacheFiles().size(), 1u);
    const std::vector<Vector3> baked = Path();
    // Two corners would be a straight line through the wall.
    EXPECT_GT(baked.size(), 2u) << "round the wall";
    EXPECT_TRUE(BakeFromCache());
    EXPECT_EQ(Path(), baked);
    EXPECT_EQ(CacheFiles().size(), 1u);
}

TEST_F(NavMeshCacheTest, OtherGeometryOrSettingsBakeAfreshIntoTheirOwnFile) {
    EXPECT_FALSE(BakeFromCache());
    // Moving the wall by 2 in z has to give a new file, and the old one must stay for the return
    // at the end of the test.
    wall->transform().SetPosition({0, 1, 2});
    EXPECT_FALSE(BakeFromCache()) << "the wall moved";
    EXPECT_EQ(CacheFiles().size(), 2u);
    NavMesh::Settings().agentRadius = 0.3f;
    EXPECT_FALSE(BakeFromCache()) << "a thinner agent";
    EXPECT_EQ(CacheFiles().size(), 3u);
    EXPECT_TRUE(BakeFromCache());
    wall->transform().SetPosition({0, 1, 0});
    // With position and radius both restored, the first of the three files fits again, which shows
    // that later bakes did not overwrite it.
    NavMesh::Settings().agentRadius = NavMeshBuildSettings{}.agentRadius;
    EXPECT_TRUE(BakeFromCache()) << "the first geometry and settings again";
}

TEST_F(NavMeshCacheTest, ADamagedFileIsIgnoredAndBakedOver) {
    // The rows cover wrong lengths in both directions as well as changed bytes at an unchanged
    // length. Lambdas without captures convert to plain function pointers, so a row can hold its
    // own damage.
    struct Case {
        const char* name;
        void (*damage)(std::string& bytes);
    } cases[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut in half", [](std::string& b) { b.resize(b.size() / 2); }},
        {"one byte short", [](std::string& b) { b.pop_back(); }},
        {"a flipped byte in the tile", [](std::string& b) { b[b.size() - 40] ^= 0x10; }},
        {"a flipped byte in the geometry", [](std::string& b) { b[40] ^= 0x01; }},
        {"a flipped checksum", [](std::string& b) { b.back() ^= 0x01; }},
        {"zeros", [](std::string& b) { b.assign(b.size(), '\0'); }},
        {"a byte too many", [](std::string& b) { b.push_back('x'); }},
    };
    EXPECT_FALSE(BakeFromCache());
    const std::vector<Vector3> baked = Path();
    // Rounds build on each other: the bake inside one round must leave an intact file for the next
    // to damage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<fs::path> files = CacheFiles();
        // The replacement has to reuse the damaged file's name; a second file would stop the test
        // here.
        ASSERT_EQ(files.size(), 1u);
        std::string bytes;
        {
            // The inner scope closes the reader before the same file is opened for writing.
            std::ifstream in(files[0], std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(bytes);
        std::ofstream(files[0], std::ios::binary | std::ios::trunc) << bytes;
        // This bake must reject the file with exactly one log line and still produce the original
        // path.
        EXPECT_FALSE(BakeFromCache());
        EXPECT_EQ(Logged("does not match"), 1);
        EXPECT_EQ(Path(), baked);
        EXPECT_TRUE(BakeFromCache()) << "the bake replaced the damaged file";
    }
}

}  // namespace
