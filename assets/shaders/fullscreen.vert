// One triangle over the whole target; uDepth places it (1: behind everything drawn).
uniform float uDepth;
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, uDepth, 1.0);
}
