#pragma once
// The ray casts other subsystems ask of 3D physics through the module
// interface, from the main thread or from workers. Both hold the scene's
// query lock for the whole call, so a step on the main thread waits for
// them; the shapes' own ray tests of batches run one at a time. The flares'
// test runs on the main thread.

#include "Runtime/core/geometry/SegmentBounds.h"
#include "Runtime/core/math/Vector3f.h"

class Ray;

/// The closest hit of the main scene; the direction is a unit vector.
bool RaycastForService(const Ray& ray, float distance, int layerMask, RaycastServiceHit& hit);
/// For each segment in order, its closest hit (triggers skipped); hits has
/// room for one per segment. Segments of 1e-6 or less never hit. Returns the
/// number of hits written.
int RaycastSegmentsForService(const dynamic_array<SegmentRecord>& segments, RaycastSegmentHit* hits, int layerMask,
                              bool staticsOnly);

/// The flares' test: whether anything in the layers lies on the segment from
/// origin along direction (any length; zero hides nothing) for length.
bool RaycastForFlare(const Vector3f& origin, const Vector3f& direction, float length, UInt32 layerMask);
