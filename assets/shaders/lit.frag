// Lit meshes: point lights per pixel (unless VERTEX_LIGHTS summed them per vertex), the sun's
// shadow (SHADOWS), the occlusion baked on the ground (OCCLUSION), fog (FOG), and the filmic curve
// straight to the target (ENCODE: as sRGB values, for a target that does not encode itself).
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec3 vFlatLight;
uniform sampler2D uTexture;   // with TEXTURED; sRGB textures: sampled as linear
uniform vec3 uCamera;
uniform vec4 uLightPosition[8]; // xyz: position (point) or travel direction; w: 1 point, 0 directional
uniform vec4 uLightColor[8];    // rgb: linear colour times intensity; w: 1 / range
uniform vec4 uFog;              // start, end
uniform vec3 uFogColor;         // linear
uniform float uExposure;
#if SHADOWS
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;      // 1 / map size
in vec4 vShadow;
in vec3 vSunLight;
#endif
out vec4 fragColor;

#include "common.glsl"
#if !VERTEX_LIGHTS
#include "baked.glsl"
#endif

#if SHADOWS
float sunVisible(vec3 n) {
    vec3 s = vShadow.xyz / vShadow.w;
    if (any(lessThan(s, vec3(0.0))) || any(greaterThan(s, vec3(1.0)))) return 1.0;
    // Faces turned away from the sun take a larger bias; four filtered taps half a texel apart
    // soften the edge across about two texels.
    float facing = clamp(dot(n, -uLightPosition[0].xyz), 0.0, 1.0);
    float bias = mix(0.005, 0.0012, facing); // in proportion to the size of a texel of the map
    float sum = 0.0;
    sum += texture(uShadowMap, vec3(s.xy + vec2(-0.5, -0.5) * uShadowTexel, s.z - bias));
    sum += texture(uShadowMap, vec3(s.xy + vec2(0.5, -0.5) * uShadowTexel, s.z - bias));
    sum += texture(uShadowMap, vec3(s.xy + vec2(-0.5, 0.5) * uShadowTexel, s.z - bias));
    sum += texture(uShadowMap, vec3(s.xy + vec2(0.5, 0.5) * uShadowTexel, s.z - bias));
    return sum * 0.25;
}
#endif

void main() {
#if TEXTURED
    vec4 base = vColor * texture(uTexture, vUv);
#else
    vec4 base = vColor;
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = vFlatLight;
#if SHADOWS
    light += vSunLight * sunVisible(n);
#endif
#if OCCLUSION && !VERTEX_LIGHTS
    vec3 baked = bakedLight(vWorld, n);
    light *= baked.y;
#endif
    // Point lights per pixel: their falloff is what a vertex cannot carry across a large face.
    // One inverse square root serves the distance and the direction; the range comes inverted,
    // so no pixel divides (a software rasteriser pays for every operation of this loop).
#if !VERTEX_LIGHTS
    for (int i = DIRECTIONAL_LIGHTS; i < DIRECTIONAL_LIGHTS + POINT_LIGHTS; ++i) {
        vec3 d = uLightPosition[i].xyz - vWorld;
        float d2 = max(dot(d, d), 1e-8);
        float inverse = inversesqrt(d2);
        float k = clamp(1.0 - d2 * inverse * uLightColor[i].w, 0.0, 1.0);
        // The wrap of lit.vert: (cos + 0.15) / 1.15
        float diffuse = max(dot(n, d) * inverse * 0.869565 + 0.130435, 0.0);
        light += uLightColor[i].rgb * (diffuse * k * k);
    }
#endif
#if OCCLUSION && !VERTEX_LIGHTS
    light *= baked.x;
#endif
    vec3 color = base.rgb * light + vEmission;
#if FOG
    float f = clamp((length(vWorld - uCamera) - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    color = mix(color, uFogColor, f);
#endif
#if ENCODE
    fragColor = vec4(toDisplay(color, uExposure), base.a);
#else
    fragColor = vec4(filmic(color * uExposure), base.a);
#endif
}
