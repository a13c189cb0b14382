#pragma once
// Simple CPU particles: emitted at a rate and in bursts from a cone or sphere, moved by speed and
// gravity, faded from start to end colour, drawn as camera-facing quads. Storage is fixed at
// creation (`maxParticles`), so emitting allocates nothing. The simulation runs headless too,
// so game logic that reads counts or emission behaves the same everywhere.
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

enum class ParticleShape : uint8_t { Cone, Sphere };
template <>
struct EnumNames<ParticleShape> {
    static constexpr const char* const list[] = {"cone", "sphere"};
    static constexpr const char* const* names = list;
    static constexpr int count = 2;
};

struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
};

class ParticleSystem : public Renderer {
    ENG_COMPONENT(ParticleSystem, Renderer)
public:
    // Settings
    int maxParticles = 200;
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;      // seconds of emission per cycle
    float rateOverTime = 10.0f;  // particles per second
    int burstCount = 0;          // emitted at once when playing starts
    float startLifetime = 1.5f;
    float startSpeed = 2.0f;
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 0.0f;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;   // cone half angle, degrees (along +Z)
    float shapeRadius = 0.1f;
    bool worldSpace = true;
    uint32_t seed = 1;
    static void Describe(Schema<ParticleSystem>& s);

    RendererKind Kind() const override { return RendererKind::Particles; }
    Bounds WorldBounds() const override;

    void Play();
    void Stop(bool clear = false);  // stops emitting; live particles finish unless cleared
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    bool IsAlive() const { return _playing || _count > 0; }
    int ParticleCount() const { return _count; }
    const Particle* Particles() const { return _particles.data(); }
    float Time() const { return _time; }

    // One simulation step (the frame loop calls this for every system).
    void Simulate(float dt);
    static void SimulateAll(float dt);

protected:
    ShaderKind DefaultShader() const override { return ShaderKind::Line; }
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float Rand01();
    std::vector<Particle> _particles;
    int _count = 0;
    bool _playing = false;
    float _time = 0;
    float _emitCarry = 0;
    uint32_t _rng = 1;
};

}  // namespace eng
