#pragma once
// Where the loops hand their draws for batching. Consecutive draws of equal
// state come here between two flushes; for now each is drawn on its own at
// once (world matrix and transform type, then the renderer's subset), so a
// flush has nothing left to do. Main thread.

#include "Runtime/core/math/Matrix4x4f.h"

class ChannelAssigns;
class RendererSceneClient;

class RenderLoopBatch
{
public:
    void Add(RendererSceneClient& renderer, int subsetIndex, const ChannelAssigns& channels,
             const Matrix4x4f& worldMatrix, int transformType);
    /// Draws what is pending.
    void Flush() {}
};
