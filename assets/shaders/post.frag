// The floating-point frame (already resolved from its samples) through the filmic curve to the
// screen, which encodes it as sRGB itself unless uEncode asks this shader to.
in vec2 vUv;
uniform sampler2D uFrame;
uniform bool uEncode;
out vec4 fragColor;

#include "common.glsl"

void main() {
    vec4 c = texture(uFrame, vUv);
    vec3 shown = filmic(c.rgb);
    fragColor = vec4(uEncode ? linearToSrgb(shown) : shown, 1.0);
}
