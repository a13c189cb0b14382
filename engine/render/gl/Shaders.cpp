/*
 * GLSL 3.30 sources for the passes, kept as raw strings so that `#version` is the very first text
 * the compiler sees. Mesh and sprite shaders shade geometry, while the sky, bright, blur and
 * composite fragment shaders take their `vUv` from the shared fullscreen vertex shader. Bloom runs
 * as a chain: bright extracts highlights, blur spreads them and composite adds them back to the
 * scene. Attribute locations and uniform names are a contract with the code that fills them.
 */
#include "engine/render/gl/Shaders.h"

namespace eng::render::shaders {

// Skinned vertices skip `uModel`, so the bone matrices must already lead to world space. Weights
// are not normalised here and must sum to 1, and bone indices must stay below 64. `uOutline` is
// applied after the transform, so its width is in world units.
const char* const kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in uvec4 aBones;
layout(location = 4) in vec4 aWeights;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform int uSkinned;
uniform mat4 uBones[64];
uniform float uOutline;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec4 vLight;
void main() {
    vec4 w;
    vec3 n;
    if (uSkinned == 1) {
        mat4 m = uBones[aBones.x] * aWeights.x + uBones[aBones.y] * aWeights.y +
                 uBones[aBones.z] * aWeights.z + uBones[aBones.w] * aWeights.w;
        w = m * vec4(aPos, 1.0);
        n = mat3(m) * aNormal;
    } else {
        w = uModel * vec4(aPos, 1.0);
        n = uNormalMatrix * aNormal;
    }
    n = normalize(n);
    // The outline pass pushes the surface out along its normal (an inverted hull).
    w.xyz += n * uOutline;
    vWorld = w.xyz;
    vNormal = n;
    vUv = aUv;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

const char* const kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vLight;
uniform vec4 uBaseColor;
uniform sampler2D uBaseMap;
uniform vec4 uBaseST;
uniform sampler2D uNoise;
uniform vec4 uNoiseST;
uniform float uDissolve;
uniform float uForm;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform int uShadowOn;
uniform int uMode;
uniform vec3 uCameraPos;
out vec4 oColor;

float Shadow(vec3 n) {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, -uLightDir), 0.0));
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 0.75, p.z - bias));
    lit *= 0.25;
    return mix(1.0, lit, uShadowStrength);
}

void main() {
    if (uMode == 2) {
        oColor = uBaseColor;
        return;
    }
    vec4 base = uBaseColor * texture(uBaseMap, vUv * uBaseST.xy + uBaseST.zw);
    vec3 emission = vec3(0.0);
    if (uDissolve > 0.0) {
        float nz = texture(uNoise, vUv * uNoiseST.xy + uNoiseST.zw).r;
        if (nz < uDissolve * 1.02) discard;
        float edge = 1.0 - smoothstep(0.0, 0.08, nz - uDissolve);
        emission += vec3(1.0, 0.55, 0.15) * edge * 3.0;
    }
    vec3 n = normalize(vNormal);
    vec3 col;
    if (uMode == 1) {
        col = base.rgb;
    } else {
        float ndl = max(dot(n, -uLightDir), 0.0);
        vec3 amb = uAmbient * (0.8 + 0.2 * n.y);
        col = base.rgb * (amb + uLightColor * ndl * Shadow(n));
    }
    float alpha = base.a;
    if (uForm > 0.0) {
        vec3 v = normalize(uCameraPos - vWorld);
        float rim = pow(1.0 - abs(dot(n, v)), 2.0);
        float bands = 0.85 + 0.15 * step(0.5, fract(vWorld.y * 12.0));
        vec3 holo = uBaseColor.rgb * (0.6 + 2.0 * rim) * bands;
        col = mix(col, holo, uForm);
        alpha = mix(alpha, 0.35 + 0.65 * rim, uForm);
    }
    oColor = vec4(col + emission, alpha);
}
)";

// Depth is written without any colour output, so dissolve and alpha do not affect it.
const char* const kShadowFs = R"(#version 330 core
void main() {}
)";

// Positions arrive in world space; there is no model matrix.
const char* const kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Noise scales alpha as well as colour, so it also decides which pixels the dissolve test removes.
// Nearly invisible pixels are dropped before they can blend or write depth.
const char* const kSpriteFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform vec4 uBaseColor;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
uniform sampler2D uNoise;
uniform vec4 uNoiseST;
uniform int uUseNoise;
uniform float uDissolve;
out vec4 oColor;
void main() {
    vec4 c = vColor * uBaseColor * texture(uMainTex, vUv * uMainST.xy + uMainST.zw);
    if (uUseNoise == 1) c *= texture(uNoise, vUv * uNoiseST.xy + uNoiseST.zw).r;
    if (uDissolve > 0.0 && c.a < uDissolve) discard;
    if (c.a <= 0.002) discard;
    oColor = c;
}
)";

// Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), one triangle covering the screen with
// `vUv` running 0 to 1 across it. It reads no attributes, but a core profile still needs a vertex
// array bound.
const char* const kFullscreenVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each pixel is unprojected at far depth to get its view ray. Powers below 1 leave the horizon
// colour quickly: a height of 0.1 is already about 25% zenith.
const char* const kSkyFs = R"(#version 330 core
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 oColor;
void main() {
    vec4 far = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - uCameraPos);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6)) : mix(uHorizon, uGround, pow(-d.y, 0.4));
    oColor = vec4(c, 1.0);
}
)";

// The knee softens the cut. With threshold 1 and knee 0.5, brightness 0.5 gives nothing, 1.0 keeps
// about an eighth, and from 1.5 up the plain excess over the threshold takes over. The 1e-4 terms
// avoid dividing by zero.
const char* const kBrightFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform float uThreshold;
uniform float uKnee;
out vec4 oColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb;
    float b = max(c.r, max(c.g, c.b));
    float knee = uThreshold * uKnee + 1e-4;
    float soft = clamp(b - uThreshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    float w = max(soft, b - uThreshold) / max(b, 1e-4);
    oColor = vec4(c * w, 1.0);
}
)";

// One axis per run, chosen by `uStep`. The fractional offsets rely on linear filtering to blend
// two texels per fetch, so five fetches cover nine texels. The weights sum to 1, which preserves
// brightness.
const char* const kBlurFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 oColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.227027;
    c += texture(uSource, vUv + uStep * 1.384615).rgb * 0.316216;
    c += texture(uSource, vUv - uStep * 1.384615).rgb * 0.316216;
    c += texture(uSource, vUv + uStep * 3.230769).rgb * 0.070270;
    c += texture(uSource, vUv - uStep * 3.230769).rgb * 0.070270;
    oColor = vec4(c, 1.0);
}
)";

// Bloom is added without tone mapping, and the scene's alpha passes through.
const char* const kCompositeFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uIntensity;
out vec4 oColor;
void main() {
    vec4 s = texture(uScene, vUv);
    oColor = vec4(s.rgb + texture(uBloom, vUv).rgb * uIntensity, s.a);
}
)";

// Pixels map to clip space: on an 800 by 600 screen, (400,300) becomes (0,0).
const char* const kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A single-channel texture holds coverage in red, so it scales only alpha; a plain multiply would
// lose green and blue.
const char* const kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    oColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace eng::render::shaders
