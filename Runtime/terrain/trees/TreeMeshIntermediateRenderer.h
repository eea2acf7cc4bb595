#pragma once
// A near tree's submesh: a queued mesh renderer whose memory belongs to its
// tree renderer's arena. Releasing it only ends the object; the arena gives
// the memory back all at once. Trees of one kind and colour share their
// draw state, so the camera's runs of them are drawn as batches.

#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"

class TreeMeshIntermediateRenderer : public MeshIntermediateRenderer
{
public:
    void ReleaseQueuedRenderer() override { this->~TreeMeshIntermediateRenderer(); }
    BatchRunDrawFunction GetBatchRunDraw() const override { return &DrawBatchRun; }
};
