// The sky where nothing was drawn: a gradient from the horizon to the zenith, a haze below the
// horizon, and the sun as a disc with a glow round it.
in vec2 vUv;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;   // linear
uniform vec3 uHorizon;  // linear
uniform vec3 uToSun;    // unit vector toward the sun
uniform vec3 uSunColor; // linear
uniform float uExposure;
uniform bool uEncode;   // with TONEMAP: the target stores what it is given
out vec4 fragColor;

#include "common.glsl"

void main() {
    vec2 ndc = vUv * 2.0 - 1.0;
    vec4 near = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, pow(up, 0.5));
    sky = mix(uHorizon * 0.8, sky, smoothstep(-0.05, 0.0, d.y));
    float s = max(dot(d, uToSun), 0.0);
    sky += uSunColor * (0.12 * pow(s, 6.0) + 0.5 * pow(s, 300.0));
    sky += uSunColor * 16.0 * smoothstep(0.99955, 0.99975, s);
    vec3 shown = filmic(sky * uExposure);
    fragColor = vec4(uEncode ? linearToSrgb(shown) : shown, 1.0);
}
