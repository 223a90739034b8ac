// A brush stamp over a render target: the full-target triangle of the blit, kept to the stamp's
// square. The paint colour is stored as given (the target holds sRGB values).
in vec2 vUv;
uniform sampler2D uBrush;
uniform vec2 uPosition;
uniform float uSize;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec2 local = (vUv - uPosition) / uSize + 0.5;
    if (any(lessThan(local, vec2(0.0))) || any(greaterThan(local, vec2(1.0)))) discard;
    fragColor = vec4(uColor.rgb, clamp(texture(uBrush, local).a * uColor.a, 0.0, 1.0));
}
