// Lit meshes, drawn instanced: DIRECTIONAL_LIGHTS and POINT_LIGHTS are defined ahead of this
// source, directional lights first. With SHADOWS the first directional light is the sun, kept
// apart so the fragment shader can shade it with the shadow map. With VERTEX_LIGHTS the point
// lights are summed here too, for the fragment shader to interpolate (low quality: the renderer
// splits large boxes into cells so the falloff still shows across them). With VERTEX_LIGHTS and
// OCCLUSION the baked map is read here too, once a vertex instead of once a pixel.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
layout(location = 8) in vec4 iUvScaleOffset;
uniform mat4 uViewProjection;
uniform vec3 uAmbient;         // linear
uniform vec4 uLightPosition[8];
uniform vec4 uLightColor[8];   // linear
#if SHADOWS
uniform mat4 uShadowMatrix;    // world to the shadow map's [0,1] cube
out vec4 vShadow;
out vec3 vSunLight;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec3 vFlatLight; // ambient plus directional lights (and with VERTEX_LIGHTS the point lights)

#include "common.glsl"
#include "baked.glsl"

float wrapped(vec3 n, vec3 towardLight) {
    // A little wrap keeps faces turned slightly away from flat black.
    return max((dot(n, towardLight) + 0.15) / 1.15, 0.0);
}

void main() {
    vec4 p = vec4(aPosition, 1.0);
    vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    // Normals of a scaled object: the model's linear part divided by the squared axis scales
    // (the inverse transpose of a rotation-and-scale matrix).
    mat3 m = transpose(mat3(iRow0.xyz, iRow1.xyz, iRow2.xyz));
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vUv = aUv * iUvScaleOffset.xy + iUvScaleOffset.zw;
    // Material colours are picked as sRGB; light adds up in linear terms.
    vColor = vec4(srgbToLinear(iColor.rgb), iColor.a);
    vEmission = srgbToLinear(iEmission.rgb);
    vec3 n = normalize(vNormal);
    vFlatLight = uAmbient;
    int first = 0;
#if SHADOWS
    vSunLight = uLightColor[0].rgb * wrapped(n, -uLightPosition[0].xyz);
    vShadow = uShadowMatrix * vec4(vWorld, 1.0);
    first = 1;
#endif
#if VERTEX_LIGHTS && OCCLUSION
    // Low quality: the first directional light is the sun, shadowed on the ground as baked.
    vec3 baked = bakedLight(vWorld, n);
#if DIRECTIONAL_LIGHTS > 0
    vFlatLight += uLightColor[0].rgb * (wrapped(n, -uLightPosition[0].xyz) * baked.z);
    first = 1;
#endif
#endif
    for (int i = first; i < DIRECTIONAL_LIGHTS; ++i)
        vFlatLight += uLightColor[i].rgb * wrapped(n, -uLightPosition[i].xyz);
#if VERTEX_LIGHTS && OCCLUSION
    vFlatLight *= baked.y;
#endif
#if VERTEX_LIGHTS
    for (int i = DIRECTIONAL_LIGHTS; i < DIRECTIONAL_LIGHTS + POINT_LIGHTS; ++i) {
        vec3 d = uLightPosition[i].xyz - vWorld;
        float distance = length(d);
        float k = clamp(1.0 - distance * uLightColor[i].w, 0.0, 1.0);
        vFlatLight += uLightColor[i].rgb * (wrapped(n, d / max(distance, 1e-4)) * k * k);
    }
#endif
#if VERTEX_LIGHTS && OCCLUSION
    vFlatLight *= baked.x;
#endif
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
