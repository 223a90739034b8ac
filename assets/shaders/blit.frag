// A texture copied into a render target. Colour textures are stored sRGB-encoded and sampled as
// linear, so the copy is encoded again (uEncode) to store the same values.
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uEncode;
out vec4 fragColor;

#include "common.glsl"

void main() {
    vec4 c = texture(uTexture, vUv);
    fragColor = uEncode ? vec4(linearToSrgb(c.rgb), c.a) : c;
}
