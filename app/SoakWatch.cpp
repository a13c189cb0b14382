/*
 * Gathers counts of objects, pools and decals while a run goes on and judges them once it has
 * ended. AfterFrame fills the list of samples and keeps the first bad transform; it reports
 * nothing itself. Verdict then turns both into failure texts and compares the preferences file
 * with the values in memory, so pending preferences must be flushed to disk before it is called.
 * Summary reads the same samples and changes nothing.
 */
#include "app/SoakWatch.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "app/Monkey.h"
#include "engine/core/Json.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/DecalProjector.h"
#include "game/building/BuildableObject.h"

namespace {

// Both are in seconds of the time handed to AfterFrame. An object that turns non-finite and is
// destroyed between two walks goes unseen, so the walk interval sets how brief a fault can be
// caught.
constexpr double kSampleEvery = 1.0;
constexpr double kWalkEvery = 0.25;

bool Finite(const eng::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const eng::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Counts the transform itself and all its descendants: a root with two children, one of which has
// a child, gives 4. The world's totals are in objects, so a built thing has to be taken off with
// all its parts.
size_t SubtreeSize(const eng::Transform& t) {
    size_t n = 1;
    for (const eng::Transform* c : t.Children()) n += SubtreeSize(*c);
    return n;
}

// Climbs from the object to its root and puts each parent's name in front, giving "Root/Arm/Hand".
std::string PathOf(const eng::GameObject& o) {
    std::string path = o.Name();
    for (const eng::Transform* t = o.transform().Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
    return path;
}

}  // namespace

// Both due times start at 0, so the first call walks and samples. The next one is counted from
// `t`, not from the missed due time, so a long frame causes one late sample and no burst.
void SoakWatch::AfterFrame(eng::World& world, double t) {
    if (t >= _nextWalk) {
        WalkTransforms(world, t);
        _nextWalk = t + kWalkEvery;
    }
    if (t < _nextSample) return;
    _nextSample = t + kSampleEvery;
    eng::ObjectPool::Totals pools = eng::ObjectPool::Count();
    eng::DecalProjector::Totals decals = eng::DecalProjector::Count();
    // What the player builds stays until deleted (build mode has no cap), so it is not a leak.
    _built.clear();
    world.FindObjectsOfType(_built);
    size_t built = 0;
    for (const BuildableObject* b : _built) built += SubtreeSize(b->transform());
    const size_t kept = decals.live + built;
    const size_t live = world.LiveObjectCount();
    // size_t would wrap to a huge number below zero, so what is taken off is capped: 10 live with
    // 12 kept gives 0. The values follow the field order of Sample; swapping two counts would
    // still compile.
    _samples.push_back({t, live - std::min(live, kept), world.ObjectCount() - std::min(world.ObjectCount(), kept),
                        pools.parked, pools.pendingReturns, pools.pools, decals.live, decals.cap, built});
}

void SoakWatch::WalkTransforms(eng::World& world, double t) {
    // The first find is kept for the rest of the run, and later walks end here.
    if (!_nonFinite.empty()) return;
    world.ForEachObject([&](const eng::GameObject& o) {
        // Returning from the lambda skips one object but does not stop the iteration, so this
        // keeps a later find from replacing the first.
        if (!_nonFinite.empty()) return;
        const eng::Transform& tr = o.transform();
        // Local values first: the world ones are derived from them, and a NaN there must not hide.
        if (Finite(tr.LocalPosition()) && Finite(tr.LocalRotation()) && Finite(tr.LocalScale()) &&
            Finite(tr.Position()) && Finite(tr.Rotation()))
            return;
        const eng::Vector3 p = tr.Position();
        _nonFinite = fmt::format("'{}' has a non-finite transform at {:.2f} s (position {} {} {})", PathOf(o), t, p.x,
                                 p.y, p.z);
    });
}

bool SoakWatch::GrowsSteadily(const std::vector<size_t>& s, size_t slack) {
    // With 100 samples, 20 are warm-up and the thirds start at 20, 46 and 73. With slack 3 and a
    // first third of 10 to 12, the last third must stay at 16 or above to count as growth; a low
    // of 15 does not.
    const size_t warm = s.size() / 5;
    const size_t n = s.size() - warm;
    // Takes 11 samples at least (2 warm-up, 9 left), so each third holds three or more values and
    // the minimum, maximum and medians below never see an empty range.
    if (n < 9) return false;  // too short a run to tell
    auto first = s.begin() + static_cast<std::ptrdiff_t>(warm);
    auto middle = first + static_cast<std::ptrdiff_t>(n / 3);
    auto last = first + static_cast<std::ptrdiff_t>(2 * n / 3);
    // Works on a copy because nth_element reorders its input and the series must stay in time
    // order. For an even count it takes the upper of the two middle values.
    auto median = [](std::vector<size_t>::const_iterator a, std::vector<size_t>::const_iterator b) {
        std::vector<size_t> v(a, b);
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    // The floor of the end above the ceiling of the start, and still rising through the middle:
    // a one-off step (a panel that opens and stays) rises once, not twice.
    return *std::min_element(last, s.end()) > *std::max_element(first, middle) + slack &&
           median(first, middle) < median(middle, last) && median(middle, last) < median(last, s.end());
}

// Checks every key in the file against memory, but looks the other way, from memory to file, just
// for the two Monkey keys.
void SoakWatch::CheckSavedPrefs(std::vector<std::string>& failures) const {
    const std::string& path = eng::Prefs::FilePath();
    std::string text;
    if (path.empty() || !eng::Paths::ReadFile(path, text)) {
        failures.push_back("the saved preferences " + path + " can't be read");
        return;
    }
    // With exceptions turned off, broken text gives a discarded value instead of a throw. That is
    // no object either, so the next test catches a torn file too.
    eng::Json j = eng::Json::parse(text, nullptr, false);
    if (!j.is_object()) {
        failures.push_back("the saved preferences " + path + " are not a JSON object");
        return;
    }
    for (const char* key : {Monkey::kSaveKey, Monkey::kTrailKey})
        if (eng::Prefs::HasKey(key) && !j.contains(key))
            failures.push_back(fmt::format("the saved preferences lack '{}'", key));
    for (auto& item : j.items()) {
        const eng::Json& v = item.value();
        const std::string& k = item.key();
        bool same = false;
        // Each entry wraps its value in an object of one member that names the type, as in {"int":
        // 5}. Another shape, an unknown type name or a value that doesn't fit its type leaves
        // `same` false and is reported.
        if (v.is_object() && v.size() == 1) {
            const eng::Json& x = v.begin().value();
            const std::string& kind = v.begin().key();
            // HasKey is needed because a missing key would read as the default 0 and match a saved
            // 0; the string case has the same trouble with "". The float case needs no such test,
            // as its NAN default equals nothing.
            if (kind == "int" && x.is_number_integer()) same = eng::Prefs::GetInt(k, 0) == x.get<int>() && eng::Prefs::HasKey(k);
            else if (kind == "float" && eng::IsFloatNumber(x)) same = eng::Prefs::GetFloat(k, NAN) == x.get<float>();
            else if (kind == "string" && x.is_string())
                same = eng::Prefs::HasKey(k) && eng::Prefs::GetString(k, "") == x.get<std::string>();
        }
        if (!same) failures.push_back(fmt::format("saved preference '{}' reads back as {}, not what the game holds", k, v.dump()));
    }
}

std::vector<std::string> SoakWatch::Verdict(eng::World& world) {
    std::vector<std::string> failures;
    // One last walk catches what went wrong since the latest timed one. It is stamped with the
    // last sample's time, or 0 without samples.
    WalkTransforms(world, _samples.empty() ? 0 : _samples.back().t);
    if (!_nonFinite.empty()) failures.push_back(_nonFinite);
    std::vector<size_t> live, held, parked, pending, pools;
    for (const Sample& s : _samples) {
        live.push_back(s.live);
        held.push_back(s.held);
        parked.push_back(s.parked);
        pending.push_back(s.pending);
        pools.push_back(s.pools);
    }
    struct Series {
        const char* what;
        const std::vector<size_t>& values;
    };
    // Objects outside the live scenes (templates, parked or detached ones) count as held.
    for (const Series& s : {Series{"live objects", live}, Series{"objects held", held}, Series{"pooled items", parked},
                            Series{"delayed pool returns", pending}, Series{"pools", pools}}) {
        if (s.values.empty()) continue;
        // A few objects come and go with every shot and step; a leak outgrows that.
        const size_t slack = std::max<size_t>(3, s.values.back() / 50);
        if (GrowsSteadily(s.values, slack))
            failures.push_back(fmt::format("{} grow steadily: {} at the start, {} at the end", s.what,
                                           s.values[s.values.size() / 5], s.values.back()));
    }
    // Each sample carries the cap of its own moment. Only the first overrun is reported, so a long
    // one doesn't flood the list.
    for (const Sample& s : _samples)
        if (s.decals > s.decalCap) {
            failures.push_back(fmt::format("{} decals live at {:.0f} s, more than their caps allow ({})", s.decals, s.t, s.decalCap));
            break;
        }
    CheckSavedPrefs(failures);
    return failures;
}

std::string SoakWatch::Summary() const {
    // Each peak is taken on its own, so the figures may come from different moments. Without
    // samples they all stay 0.
    Sample most;
    for (const Sample& s : _samples) {
        most.live = std::max(most.live, s.live);
        most.held = std::max(most.held, s.held);
        most.decals = std::max(most.decals, s.decals);
        most.parked = std::max(most.parked, s.parked);
        most.pending = std::max(most.pending, s.pending);
        most.pools = std::max(most.pools, s.pools);
        most.built = std::max(most.built, s.built);
    }
    const size_t lastLive = _samples.empty() ? 0 : _samples.back().live;
    return fmt::format("live objects at most {} (at the end {}) besides at most {} decals and {} built, objects held at most {}, pools {}, "
                       "pooled items at most {}, delayed returns at most {}",
                       most.live, lastLive, most.decals, most.built, most.held, most.pools, most.parked, most.pending);
}
