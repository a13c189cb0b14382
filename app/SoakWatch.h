#pragma once
// What a long random run must not do: leave a non-finite position, rotation or scale on any
// object, let live objects or pooled items grow steadily, keep more decals than their caps allow,
// or leave a saved-preferences file that
// does not read back as what the game holds. Sampled after frames; the verdict comes at the end.
#include <cstddef>
#include <string>
#include <vector>

class BuildableObject;

namespace eng {
class World;
}

class SoakWatch {
public:
    // Call after every frame; it samples once a game second and walks the transforms more often.
    void AfterFrame(eng::World& world, double gameTime);
    // Failures found so far and at the end (the saved file read back); empty when all held.
    std::vector<std::string> Verdict(eng::World& world);
    // "max live objects 812, pooled items 40, ..." for the closing line.
    std::string Summary() const;

    struct Sample {
        double t = 0;
        // live: objects in the live scenes less the decals, which keep to a cap of their own, and
        // less what the player built; held: every object the world owns, less the same.
        size_t live = 0, held = 0, parked = 0, pending = 0, pools = 0, decals = 0, decalCap = 0, built = 0;
    };
    // Steady growth: after the warm-up (the first fifth), the fewest of the last third exceed the
    // most of the first third by more than the slack, and the middle third lies between. A count
    // that rises to a cap and stays, or steps up once, passes; a leak that outgrows the slack
    // over the run does not (longer runs catch slower leaks).
    static bool GrowsSteadily(const std::vector<size_t>& series, size_t slack);

private:
    void WalkTransforms(eng::World& world, double gameTime);
    void CheckSavedPrefs(std::vector<std::string>& failures) const;

    std::vector<Sample> _samples;
    std::vector<BuildableObject*> _built;
    double _nextSample = 0;
    double _nextWalk = 0;
    std::string _nonFinite;  // the first object found with a non-finite transform
};
