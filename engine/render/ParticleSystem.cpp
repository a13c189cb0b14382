/*
 * Emits, ages and moves particles in a pool sized once at creation. The live ones are the first
 * `_count` entries of `_particles`; Emit appends to that run and Simulate closes the gaps left by
 * dead ones. Enabling registers the system, which is how SimulateAll reaches it, and may start
 * Play. OnCreate must run before anything is emitted, since an empty pool accepts no particles.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/Geometry.h"
#include "engine/render/Registry.h"

namespace eng {

void ParticleSystem::Describe(Schema<ParticleSystem>& s) {
    s.Field("maxParticles", &ParticleSystem::maxParticles, "live particles at most");
    s.Field("playOnAwake", &ParticleSystem::playOnAwake, "start playing when enabled");
    s.Field("looping", &ParticleSystem::looping, "start a new cycle after `duration`");
    s.Field("duration", &ParticleSystem::duration, "seconds of one emission cycle");
    s.Field("rateOverTime", &ParticleSystem::rateOverTime, "particles per second");
    s.Field("burstCount", &ParticleSystem::burstCount, "particles emitted at once when a cycle starts");
    s.Field("startLifetime", &ParticleSystem::startLifetime, "seconds a particle lives");
    s.Field("startSpeed", &ParticleSystem::startSpeed, "metres per second at birth");
    s.Field("startSize", &ParticleSystem::startSize, "size at birth");
    s.Field("endSize", &ParticleSystem::endSize, "size at death");
    s.Field("startColor", &ParticleSystem::startColor, "colour at birth");
    s.Field("endColor", &ParticleSystem::endColor, "colour at death");
    s.Field("gravityModifier", &ParticleSystem::gravityModifier, "share of gravity (9.81 m/s2 down)");
    s.Field("shape", &ParticleSystem::shape, "cone or sphere");
    s.Field("shapeAngle", &ParticleSystem::shapeAngle, "cone half angle, degrees");
    s.Field("shapeRadius", &ParticleSystem::shapeRadius, "emitter radius");
    s.Field("worldSpace", &ParticleSystem::worldSpace, "particles stay in the world when the emitter moves");
    s.Field("seed", &ParticleSystem::seed, "random seed of this emitter");
}

void ParticleSystem::OnCreate() {
    Renderer::OnCreate();
    // Changing `maxParticles` after this point does not resize the pool. A negative value gives an
    // empty one.
    _particles.assign(static_cast<size_t>(std::max(maxParticles, 0)), Particle{});
    // A zero state would stay zero through every shift and xor in Rand01, so seed 0 is replaced by
    // 1.
    _rng = seed ? seed : 1;
    // A material with an asset path keeps its own transparency setting.
    if (SharedMaterial() && !SharedMaterial()->Path().empty()) return;
    // The made material is additive-looking: alpha blended without depth writes.
    GetMaterial()->transparent = true;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    render::Registry<ParticleSystem>::Add(this);
    // Disabling does not clear `_playing`, so a system disabled while playing resumes its cycle on
    // enable, with no new burst.
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    render::Registry<ParticleSystem>::Remove(this);
}

// An xorshift step, so equal seeds give equal sequences. The low 24 bits fit a float exactly, and
// the result runs from 0 to 1 with both ends possible.
float ParticleSystem::Rand01() {
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    return static_cast<float>(_rng & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _time = 0;
    _emitCarry = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

// Only the count drops; the storage stays for the next particles.
void ParticleSystem::Clear() { _count = 0; }

// Particles beyond the pool's free space are dropped. World-space particles take the emitter's
// pose at birth, while local ones start around zero without rotation.
void ParticleSystem::Emit(int n) {
    const Transform& t = transform();
    Vector3 origin = worldSpace ? t.Position() : Vec3Zero;
    Quaternion rot = worldSpace ? t.Rotation() : QuatIdentity();
    for (int i = 0; i < n && _count < static_cast<int>(_particles.size()); ++i) {
        Particle& p = _particles[static_cast<size_t>(_count++)];
        Vector3 dir;
        if (shape == ParticleShape::Sphere) {
            // Picking z evenly from -1 to 1 and then an angle around it spreads directions evenly
            // over the sphere, with no crowding at the poles.
            float z = Rand01() * 2 - 1, a = Rand01() * 2 * math::PI, r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
        } else {
            // The square root keeps directions from bunching at the cone's axis: with a 25 degree
            // cone, a random value of 0.25 gives 12.5 degrees, so a quarter of the particles fall
            // within half the angle.
            float ang = shapeAngle * math::Deg2Rad * std::sqrt(Rand01()), a = Rand01() * 2 * math::PI;
            dir = {std::sin(ang) * std::cos(a), std::sin(ang) * std::sin(a), std::cos(ang)};
        }
        dir = rot * dir;
        p.position = origin + dir * (shapeRadius * Rand01());
        p.velocity = dir * startSpeed;
        p.age = 0;
        // The minimum keeps the age / lifetime division in Simulate away from zero.
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
    }
}

// Emission comes first, so particles born in this step are also aged and moved by the full dt
// below.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (_playing) {
        _time += dt;
        float emitTime = dt;
        if (_time >= duration) {
            if (looping) {
                // The remainder carries into the new cycle: with a duration of 5, a time of 5.2
                // becomes 0.2. A step spanning several cycles still gives one burst.
                _time = std::fmod(_time, std::max(duration, 1e-3f));
                if (burstCount > 0) Emit(burstCount);
            } else {
                // Only the part of the step before the end emits: going from 4.9 to 5.2 with a
                // duration of 5 leaves 0.3 - 0.2 = 0.1 seconds.
                emitTime = std::max(0.0f, dt - (_time - duration));
                _playing = false;
            }
        }
        // Fractions are carried between steps, or a low rate would never emit. At 10 per second
        // and a dt of 0.05, each step adds 0.5, so one particle appears every second step.
        _emitCarry += rateOverTime * emitTime;
        int n = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(n);
        Emit(n);
    }
    Vector3 g{0, -9.81f * gravityModifier, 0};
    for (int i = 0; i < _count;) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that the moved one is
            // updated in this step too.
            p = _particles[static_cast<size_t>(--_count)];  // order does not matter
            continue;
        }
        // Velocity changes before position, so the move already includes this step's gravity.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        float f = p.age / p.lifetime;
        p.size = startSize + (endSize - startSize) * f;
        ++i;
    }
}

void ParticleSystem::SimulateAll(float dt) {
    for (ParticleSystem* ps : render::Registry<ParticleSystem>::List()) ps->Simulate(dt);
}

Bounds ParticleSystem::WorldBounds() const {
    Vector3 base = worldSpace ? Vec3Zero : transform().Position();
    // The box starts as a point at the emitter, so it is valid with no live particles and always
    // includes the emitter.
    Bounds b = render::MakeBounds(transform().Position(), Vec3Zero);
    for (int i = 0; i < _count; ++i) render::Encapsulate(b, base + _particles[static_cast<size_t>(i)].position);
    return b;
}

}  // namespace eng
