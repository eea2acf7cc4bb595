#pragma once
// A near tree's submesh: a queued mesh renderer whose memory belongs to its
// tree renderer's arena. Releasing it only ends the object; the arena gives
// the memory back all at once.

#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"

class TreeMeshIntermediateRenderer : public MeshIntermediateRenderer
{
public:
    void ReleaseQueuedRenderer() override { this->~TreeMeshIntermediateRenderer(); }
};
