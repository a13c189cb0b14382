/*
 * Checks small helpers for scale and lists, and two mesh jobs that work on one index per call. The
 * jobs are run directly in plain loops, with results read from their public fields, and are also
 * given indices out of range, which must change nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/Extensions.h"
#include "game/core/FindClosestTriangleJob.h"
#include "game/core/NearestPointJob.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(Extensions, SetGlobalScaleCancelsTheParentsScale) {
    testing_support::TestWorld tw;
    eng::GameObject* root = tw.Create("Root");
    root->transform().SetLocalScale({2, 4, 0.5f});
    eng::GameObject* mid = tw.Create("Mid", root);
    mid->transform().SetLocalScale({1, 0.5f, 2});
    eng::GameObject* leaf = tw.Create("Leaf", mid);
    leaf->transform().SetLocalScale({7, 7, 7});

    // The parents' scales multiply to (2, 2, 1), so a world scale of 3 needs a local scale of
    // (1.5, 1.5, 3). The leaf's earlier 7s are replaced and play no part.
    Extensions::SetGlobalScale(leaf->transform(), {3, 3, 3});
    eng::Vector3 w = leaf->transform().LossyScale();
    EXPECT_NEAR(w.x, 3, 1e-5f);
    EXPECT_NEAR(w.y, 3, 1e-5f);
    EXPECT_NEAR(w.z, 3, 1e-5f);
    EXPECT_NEAR(leaf->transform().LocalScale().x, 1.5f, 1e-5f);
}

TEST(Extensions, CheckArrayDropsMissingAndDestroyedEntriesInOrder) {
    testing_support::TestWorld tw;
    eng::GameObject* a = tw.Create("a");
    eng::GameObject* b = tw.Create("b");
    eng::GameObject* gone = tw.Create("gone");
    std::vector<eng::Ref<eng::GameObject>> items{a, nullptr, b, gone};
    // No frame passes after the destroy, yet the entry must already count as missing.
    eng::Destroy(gone);
    std::vector<eng::Ref<eng::GameObject>> kept = Extensions::CheckArray(items);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Get(), a);
    EXPECT_EQ(kept[1].Get(), b);
    EXPECT_EQ(items.size(), 4u);  // a new array; the input is left alone
}

TEST(MeshJobs, ClosestTriangleByCentroid) {
    FindClosestTriangleJob job;
    job.targetPoint = {10, 0, 0};
    job.vertices = {{{0, 0, 0}, 0}, {{3, 0, 0}, 0}, {{0, 3, 0}, 0}, {{9, 0, 0}, 1}, {{12, 0, 0}, 1}, {{9, 3, 0}, 1}};
    job.triangles = {{0, 1, 2}, {3, 4, 5}, {0, 1, 5}};
    job.closestDistance = 0;  // index 0 takes the lead whatever is stored
    // The centroids are (1, 1, 0), (10, 1, 0) and (4, 1, 0), about 9.06, 1 and 6.08 from the
    // target, so triangle 1 wins and the farther triangle 2 must not replace it.
    for (int i = 0; i < 3; ++i) job.Run(i);
    EXPECT_EQ(job.closestTriangleIndex, 1);
    EXPECT_NEAR(job.closestDistance, 1.0f, 1e-5f);

    job.triangles.push_back({0, 1, 99});  // a broken index is skipped, not read
    job.Run(3);
    job.Run(-1);
    EXPECT_EQ(job.closestTriangleIndex, 1);
}

TEST(MeshJobs, NearestPointWritesOneDistancePerIndex) {
    NearestPointJob job;
    job.Vertices = {{0, 0, 0}, {0, 4, 3}, {1, 0, 0}};
    job.TargetPoint = {0, 0, 0};
    // The caller sizes the output before running; the -1 marks entries no run has written.
    job.Distances.assign(3, -1);
    // Only entry 1 is filled: (0, 4, 3) is 5 from the origin.
    job.Run(1);
    EXPECT_EQ(job.Distances, (std::vector<float>{-1, 5, -1}));
    // Indices past the end and below zero write nothing.
    job.Run(3);
    job.Run(-2);
    EXPECT_EQ(job.Distances, (std::vector<float>{-1, 5, -1}));
}

}  // namespace
