// UI colours blend as sRGB values, as they were picked; a colour texture is sampled as linear and
// encoded back (uEncode).
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode; // 0 flat colour, 1 texture times colour, 2 texture alpha is coverage
uniform bool uEncode;
out vec4 fragColor;

#include "common.glsl"

void main() {
    if (uMode == 0) {
        fragColor = vColor;
    } else if (uMode == 1) {
        vec4 t = texture(uTexture, vUv);
        fragColor = vColor * (uEncode ? vec4(linearToSrgb(t.rgb), t.a) : t);
    } else {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a);
    }
}
