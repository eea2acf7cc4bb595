#pragma once
// Draws a ribbon of points for the camera rendering now: the ribbon built in
// that camera's space straight into a chunk of the device's dynamic buffer,
// then drawn under the camera-to-world matrix so it lands where it belongs.
// Shared by the line and trail renderers.

#include "Runtime/renderers/line/LineBuilder.h"

class Camera;
class ChannelAssigns;
class RendererPropertyBlock;

/// count >= 2. parameters' output and camera matrix are set here; bounds
/// (may be null) are grown by the points. properties may be null. False when
/// the buffer refused the chunk: nothing is drawn then.
bool DrawLineStrip(LineParameters parameters, const Vector3f* points, int count, Camera& camera,
                   const ChannelAssigns& channels, const RendererPropertyBlock* properties, MinMaxAABB* bounds);
