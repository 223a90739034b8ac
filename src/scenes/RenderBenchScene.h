// RenderBenchScene.h — the renderer's load test: a floor covered with boxes in many colours under
// a few lights, all in view of one camera.
#pragma once

class Camera;
class World;

// Builds `boxes` boxes and returns the camera that sees them all.
Camera& buildRenderBenchScene(World& world, int boxes = 2000);
// Moves the bench camera along its orbit, `seconds` into the run, so culling and batching are
// redone each frame as in play.
void orbitRenderBenchCamera(Camera& camera, float seconds);
