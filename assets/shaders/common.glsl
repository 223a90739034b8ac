// Colour helpers shared by the shaders: sRGB transfer both ways and the filmic tone map.

vec3 srgbToLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}

vec3 linearToSrgb(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

// A filmic curve: a toe that keeps the shadows' colour, mid tones close to the scene's, and
// highlights that roll off toward white instead of clipping (a lit white wall stays a wall).
vec3 filmic(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

// Scene light (linear, any brightness) to what the screen shows (sRGB-encoded 0..1).
vec3 toDisplay(vec3 light, float exposure) {
    return linearToSrgb(filmic(light * exposure));
}
