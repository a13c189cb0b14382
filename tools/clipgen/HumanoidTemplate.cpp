// The humanoid template's look, built from primitives parented to the rig's bones so that no
// image file is needed. Limbs are cylinders from joint to joint with a sphere of the same radius
// at each end, so neighbouring limbs meet in one ball at the joint whatever its bend; the head
// sits on a neck piece; shoes, hands and a visor with two lit eyes make front and back plain at
// a glance. The ten segment objects keep their names and renderers (the puppet and skins find
// them by name); extra pieces are their children, each with a colour of its own that an
// instance may change. Children of a non-uniformly scaled segment are given the inverse scale,
// so spheres stay round.
#include "tools/clipgen/ClipGen.h"

namespace clipgen {

namespace {
namespace hum = eng::humanoid;
using nlohmann::json;

const json kSkin = {0.93, 0.76, 0.62};
const json kShirt = {0.2, 0.42, 0.78};
const json kPants = {0.22, 0.22, 0.28};
const json kShoes = {0.12, 0.12, 0.14};
const json kVisor = {0.08, 0.1, 0.14};
const json kEyes = {0.45, 0.95, 1.0};

json Vec(const Vector3& v) { return json::array({v.x, v.y, v.z}); }

json Piece(const std::string& name, const char* mesh, const json& color, const Vector3& position, const Vector3& scale) {
    return {{"name", name},
            {"position", Vec(position)},
            {"scale", Vec(scale)},
            {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", color}}})}};
}

// A child of a segment scaled `parent`, placed and sized in the bone's units.
json Child(const std::string& name, const char* mesh, const json& color, const Vector3& offset, const Vector3& size,
           const Vector3& parent) {
    return Piece(name, mesh, color, offset / parent, size / parent);
}

// The length of a limb: how far its bone's child bone sits.
float LimbLength(RigBone bone) {
    for (const auto& b : hum::Bones())
        if (b.parent == static_cast<int>(bone)) return std::abs(b.restPosition.y);
    return 0.3f;
}

json Segment(const eng::RigSegmentInfo& s) {
    const std::string n(s.name);
    const bool arm = n.rfind("Arm", 0) == 0, lower = n.back() == 'D';
    if (s.shape == eng::SegmentShape::Capsule) {
        const float r = s.size.x, len = LimbLength(s.bone);
        const json& color = arm ? (lower ? kSkin : kShirt) : kPants;
        const Vector3 scale{2 * r, len * 0.5f, 2 * r};  // the unit cylinder is 1 wide and 2 tall
        json seg = Piece(n, "cylinder", color, {0, -len * 0.5f, 0}, scale);
        json& kids = seg["children"] = json::array();
        kids.push_back(Child("CapTop", "sphere", color, {0, len * 0.5f, 0}, Vector3(2 * r), scale));
        kids.push_back(Child("CapBottom", "sphere", color, {0, -len * 0.5f, 0}, Vector3(2 * r), scale));
        if (arm && lower) kids.push_back(Child("Fist", "sphere", kSkin, {0, -len * 0.5f - 0.04f, 0.005f}, Vector3(0.11f), scale));
        if (!arm && lower)  // sole on the ground: the foot bone sits kAnkleHeight above it
            kids.push_back(Child("Shoe", "box", kShoes, {0, -len * 0.5f - hum::kAnkleHeight + 0.0375f, 0.06f},
                                 {0.11f, 0.075f, 0.25f}, scale));
        return seg;
    }
    if (s.shape == eng::SegmentShape::Box) {
        json seg = Piece(n, "box", kShirt, s.center, s.size);
        seg["children"] = json::array({Child("Belt", "box", kPants, {0, -s.size.y * 0.5f + 0.04f, 0},
                                             {s.size.x - 0.02f, 0.1f, s.size.z + 0.01f}, s.size)});
        return seg;
    }
    // The head rests a little lower than its collider so that it meets the neck piece.
    const float r = s.size.x;
    const Vector3 scale(2 * r);
    json seg = Piece(n, "sphere", kSkin, {s.center.x, s.center.y - 0.03f, s.center.z}, scale);
    seg["children"] = json::array({
        Child("Throat", "cylinder", kSkin, {0, -0.125f, -0.01f}, {0.11f, 0.065f, 0.11f}, scale),
        Child("Visor", "sphere", kVisor, {0, 0.015f, 0.065f}, {0.2f, 0.085f, 0.13f}, scale),
        Child("EyeL", "sphere", kEyes, {-0.045f, 0.02f, 0.118f}, Vector3(0.05f), scale),
        Child("EyeR", "sphere", kEyes, {0.045f, 0.02f, 0.118f}, Vector3(0.05f), scale),
    });
    return seg;
}
}  // namespace

json HumanoidTemplate() {
    std::vector<json> bones(hum::Bones().size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const auto& b = hum::Bones()[i];
        bones[i] = {{"name", std::string(b.name)}, {"position", Vec(b.restPosition)}};
    }
    for (const auto& s : hum::Segments()) bones[static_cast<size_t>(s.bone)]["children"].push_back(Segment(s));
    // Children under parents, deepest first so each subtree is complete when attached.
    for (size_t i = bones.size(); i-- > 1;) {
        const int parent = hum::Bones()[i].parent;
        auto& siblings = bones[static_cast<size_t>(parent)]["children"];
        if (siblings.is_null()) siblings = json::array();
        siblings.insert(siblings.begin(), bones[i]);
    }
    return {{"name", "Humanoid"},
            {"components", json::array({{{"type", "Animator"}, {"UpdateMode", "AnimatePhysics"}},
                                        {{"type", "AnimationMixer"}}})},
            {"children", json::array({bones[0]})}};
}

}  // namespace clipgen
