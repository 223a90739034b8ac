// UI colours blend as sRGB values, as they were picked. MODE 0: flat colour; 1: texture times
// colour, the texels as stored (a colour texture is read without decoding); 2: the same for a card
// that cannot skip the decoding, the linear texels encoded back; 3: texture alpha is coverage.
// One program each: a software rasteriser would otherwise pay for every branch on every pixel.
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;

#include "common.glsl"

void main() {
#if MODE == 0
    fragColor = vColor;
#elif MODE == 1
    fragColor = vColor * texture(uTexture, vUv);
#elif MODE == 2
    vec4 t = texture(uTexture, vUv);
    fragColor = vColor * vec4(linearToSrgb(t.rgb), t.a);
#else
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a);
#endif
}
