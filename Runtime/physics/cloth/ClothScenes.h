#pragma once
// The scenes the skinned cloths live in, apart from the main scene: a pool
// of slots filled on demand (the least-loaded scene by vertex count takes a
// new cloth) and stepped once a rendered frame, one job per scene on the job
// scheduler's workers (or on the calling thread), each job stepping its own
// scene and writing its cloths back. An empty scene is released at the next
// frame.

#include "Runtime/core/math/Vector3f.h"

class NxScene;
class Cloth;

/// One slot with fewer than two processors, else four a processor up to 32; every slot empty.
void ResetClothScenes(int processorCount);
/// Releases every cloth scene and empties the pool.
void ReleaseClothScenes();
/// The first empty slot's new scene, a scene without cloths, or the one of
/// the fewest vertices (the first on ties); null without the SDK.
NxScene* GetLeastLoadedClothScene();
/// The cloths a scene steps, told by the skinned cloths themselves.
void AddClothToScene(NxScene& scene, Cloth& cloth);
void RemoveClothFromScene(NxScene& scene, Cloth& cloth);
int GetClothSceneSlotCount();
int GetLiveClothSceneCount();

/// One frame of cloth: the smoothed frame time (the first frame's time, then
/// 1% of each new one), every cloth's renderer skinned for it, a job per scene holding cloths, each scaling gravity
/// and the cloths' external accelerations by fixed step / smoothed time,
/// stepping the smoothed time and writing its cloths back; empty scenes are
/// released. workers false runs every job here, in slot order. Waits for all,
/// then has the renderers upload what their cloths wrote back.
void SimulateClothScenes(float frameDeltaTime, float fixedDeltaTime, const Vector3f& gravity, bool workers);
