/*
 * Holds one process-wide set of physics settings and the static LayerMask and Physics calls that
 * read and change it. Settings start from built-in defaults, and a JSON document can then be laid
 * over them in one all-or-nothing step. Layers are indices 0 to 31 throughout, and the collision
 * matrix is kept symmetric by writing both rows of a pair. PhysicsWorld reads gravity and pool
 * sizes when it is constructed, while its pair filters consult the matrix as they run. Setters
 * that affect a live world therefore also push the change into PhysicsWorld::Current() when there
 * is one.
 */
#include "engine/physics/PhysicsSettings.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Built on first use. The Reset call matters because `collides` has no initializer of its own and
// would otherwise start with indeterminate rows.
PhysicsSettings& PhysicsSettings::Get() {
    static PhysicsSettings s = [] {
        PhysicsSettings p;
        p.Reset();
        return p;
    }();
    return s;
}

void PhysicsSettings::Reset() {
    gravity = {0, -9.81f, 0};
    queriesHitTriggers = true;
    // Clearing first drops custom names; slots left empty, such as 3, count as unnamed.
    layerNames.fill("");
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    // All 32 bits set in each row, so every layer meets every other and itself until a pair is
    // ignored.
    collides.fill(0xFFFFFFFFu);
    pools = Pools{};
}

namespace {
int LayerFrom(const PhysicsSettings& s, const Json& j) {
    if (j.is_number_integer()) {
        // Checked before narrowing to int, which would wrap 4294967297 into layer 1.
        const int64_t l = j.is_number_unsigned() ? (j.get<uint64_t>() <= 31 ? j.get<int64_t>() : -1) : j.get<int64_t>();
        // An unsigned value above 31 has already become -1 and fails here too; the message prints
        // the original number.
        if (l < 0 || l > 31) throw std::runtime_error("layer number out of 0..31: " + j.dump());
        return static_cast<int>(l);
    }
    if (j.is_string()) {
        // Unnamed slots are skipped so that "" cannot match one. If two layers share a name, the
        // lowest index wins.
        for (int i = 0; i < 32; ++i)
            if (!s.layerNames[static_cast<size_t>(i)].empty() && s.layerNames[static_cast<size_t>(i)] == j.get<std::string>())
                return i;
        throw std::runtime_error("unknown layer name " + j.dump());
    }
    throw std::runtime_error("a layer must be a number or a name, got " + j.dump());
}
}  // namespace

void PhysicsSettings::Apply(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("the settings must be a JSON object");
    for (auto& [key, v] : j.items())
        if (key != "gravity" && key != "layers" && key != "ignoreCollisions" && key != "queriesHitTriggers" &&
            key != "pools")
            throw std::runtime_error("unknown key '" + key + "'");
    // All edits go to a copy that is assigned back at the very end, so a throw part-way leaves the
    // current settings untouched. Keys absent from the document keep their present values.
    PhysicsSettings next = *this;
    if (j.contains("gravity")) {
        const Json& g = j["gravity"];
        if (!g.is_array() || g.size() != 3 || !IsFloatNumber(g[0]) || !IsFloatNumber(g[1]) ||
            !IsFloatNumber(g[2]))
            throw std::runtime_error("'gravity' must be [x, y, z]");
        next.gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
    }
    if (j.contains("queriesHitTriggers")) {
        if (!j["queriesHitTriggers"].is_boolean()) throw std::runtime_error("'queriesHitTriggers' must be true or false");
        next.queriesHitTriggers = j["queriesHitTriggers"].get<bool>();
    }
    if (j.contains("layers")) {
        const Json& l = j["layers"];
        if (!l.is_object()) throw std::runtime_error("'layers' must map layer numbers to names");
        for (auto& [num, name] : l.items()) {
            int n = -1;
            // stoi throws on text with no leading number or one too big for int, and stops quietly
            // at trailing text: "3x" gives 3 with used = 1, not 2. Both cases become -1 and fail
            // the range check.
            try {
                size_t used = 0;
                n = std::stoi(num, &used);
                if (used != num.size()) n = -1;
            } catch (...) {
                n = -1;
            }
            if (n < 0 || n > 31) throw std::runtime_error("layer number out of 0..31: '" + num + "'");
            if (!name.is_string()) throw std::runtime_error("layer " + num + ": the name must be a string");
            next.layerNames[static_cast<size_t>(n)] = name.get<std::string>();
        }
    }
    if (j.contains("pools")) {
        const Json& p = j["pools"];
        if (!p.is_object()) throw std::runtime_error("'pools' must map pool names to sizes");
        // Maps each JSON key to a member pointer, so one loop can check and store any pool size.
        const std::pair<const char*, int Pools::*> kPools[] = {
            {"contactManifolds", &Pools::contactManifolds}, {"collisionAlgorithms", &Pools::collisionAlgorithms},
            {"solverBodies", &Pools::solverBodies},         {"solverContacts", &Pools::solverContacts},
            {"solverJointRows", &Pools::solverJointRows},   {"overlappingPairs", &Pools::overlappingPairs},
            {"largeBlocks", &Pools::largeBlocks},
        };
        constexpr int kMaxPool = 1 << 20;
        for (auto& [name, v] : p.items()) {
            int Pools::*field = nullptr;
            for (const auto& [known, f] : kPools)
                if (name == known) field = f;
            if (!field) throw std::runtime_error("pools: unknown pool '" + name + "'");
            if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > kMaxPool)
                throw std::runtime_error("pools: '" + name + "' must be a whole number from 1 to " +
                                         std::to_string(kMaxPool) + ", got " + v.dump());
            next.pools.*field = v.get<int>();
        }
    }
    // Handled after "layers", so a pair may use names given in this same document. Pairs are added
    // to those already ignored; nothing here turns a collision back on.
    if (j.contains("ignoreCollisions")) {
        const Json& ic = j["ignoreCollisions"];
        if (!ic.is_array()) throw std::runtime_error("'ignoreCollisions' must be a list of [layer, layer] pairs");
        for (const Json& p : ic) {
            if (!p.is_array() || p.size() != 2) throw std::runtime_error("each ignored pair must be [layer, layer]");
            int a = LayerFrom(next, p[0]);
            int b = LayerFrom(next, p[1]);
            // Both rows are cleared because LayersCollide looks only at the rows of its first
            // argument. For [4, 5], row 4 loses bit 5 and row 5 loses bit 4.
            next.collides[static_cast<size_t>(a)] &= ~(1u << b);
            next.collides[static_cast<size_t>(b)] &= ~(1u << a);
        }
    }
    *this = next;
}

// ---- public faces ----

int LayerMask::NameToLayer(const std::string& name) {
    const PhysicsSettings& s = PhysicsSettings::Get();
    // Unnamed layers hold an empty string, so without this test "" would return the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (s.layerNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::string kNone;
    if (layer < 0 || layer > 31) return kNone;
    return PhysicsSettings::Get().layerNames[static_cast<size_t>(layer)];
}

// Names that match no layer add nothing. With the default names, {"Water", "UI"} gives bits 4 and
// 5, which is 48.
int LayerMask::GetMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        if (l >= 0) m |= 1u << l;
    }
    return static_cast<int>(m);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) return;
    PhysicsSettings::Get().layerNames[static_cast<size_t>(layer)] = std::move(name);
}

Vector3 Physics::Gravity() { return PhysicsSettings::Get().gravity; }

void Physics::SetGravity(const Vector3& g) {
    PhysicsSettings::Get().gravity = g;
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->bullet().setGravity(ToBt(g));
        // Bullet's world call hands the new gravity only to active bodies, so sleeping ones are
        // set here as well, without being woken. Bodies that opted out of gravity are left alone.
        for (Rigidbody* b : w->Bodies())
            if (b->State() && b->State()->rb && b->UseGravity()) b->State()->rb->setGravity(ToBt(g));
    }
}

bool Physics::QueriesHitTriggers() { return PhysicsSettings::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsSettings::Get().queriesHitTriggers = on; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& c = PhysicsSettings::Get().collides;
    if (ignore) {
        c[static_cast<size_t>(a)] &= ~(1u << b);
        c[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        c[static_cast<size_t>(a)] |= 1u << b;
        c[static_cast<size_t>(b)] |= 1u << a;
    }
    // Existing pairs between those layers must be re-judged.
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        // Marking a collider dirty makes the next flush take it, or the body it belongs to, out of
        // the world and add it again, which sends its pairs back through the layer filter.
        for (Collider* col : w->Colliders()) {
            int l = col->gameObject().Layer();
            if (l == a || l == b) w->MarkColliderDirty(*col);
        }
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // An invalid layer reports "not ignored", whereas CollisionMaskOf gives it an empty mask.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (PhysicsSettings::Get().collides[static_cast<size_t>(a)] & (1u << b)) == 0;
}

int Physics::CollisionMaskOf(int layer) {
    if (layer < 0 || layer > 31) return 0;
    // A row with all bits set comes out as -1, so treat the result as bits, not as a quantity.
    return static_cast<int>(PhysicsSettings::Get().collides[static_cast<size_t>(layer)]);
}

// Restores gravity, the trigger flag and pool sizes too, not just the layer data.
void Physics::ResetLayerSettings() { PhysicsSettings::Get().Reset(); }

// Replaces the contents of `out`, leaving it empty when there is no world. Sleeping and kinematic
// bodies are included, parents ahead of their children, and the pointers are not owned by the
// caller.
void Physics::GetActiveBodies(std::vector<Rigidbody*>& out) {
    out.clear();
    if (PhysicsWorld* w = PhysicsWorld::Current()) out.insert(out.end(), w->Bodies().begin(), w->Bodies().end());
}

}  // namespace eng
