// The light baked into the scene's map over the ground (GroundOcclusion.h), for the lit shaders.
// x: the contact shadow at this height (1 where nothing stands close, or high enough above the
// ground); y: the daylight left here (1 in the open, less under a roof); z: the sunlight left by
// the baked sun shadows blended for the hour (1 high enough above the ground). All are read a
// little off the surface along its normal, so that the two faces of a wall each get their own
// side's.
#if OCCLUSION
uniform sampler2D uOcclusion;   // r: light left at the ground, g: daylight left, b, a: sunlit (1 open)
uniform vec4 uOcclusionRect;    // x0, z0, 1 / width, 1 / depth of the baked area
uniform vec2 uOcclusionHeight;  // ground height, height over which the ground's shadows fade out
uniform vec2 uOcclusionSun;     // weights of the two baked sun shadows

vec3 bakedLight(vec3 world, vec3 normal) {
    vec4 baked = textureLod(uOcclusion, (world.xz + normal.xz * 0.3 - uOcclusionRect.xy) * uOcclusionRect.zw,
                            0.0);
    float up = clamp((world.y - uOcclusionHeight.x) / uOcclusionHeight.y, 0.0, 1.0);
    float fade = up * up * (3.0 - 2.0 * up);
    return vec3(mix(baked.r, 1.0, fade), baked.g, mix(dot(baked.ba, uOcclusionSun), 1.0, fade));
}
#endif
