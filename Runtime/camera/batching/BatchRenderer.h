#pragma once
// The render loops' collector of draws. Consecutive passes of the same
// channel bindings and renderer kind are kept and, when the run ends, drawn
// through that kind's batched draw, which merges their geometry on the CPU;
// a pass that cannot be batched is drawn at once. The loops flush wherever
// they change state the collected draws depend on. Lives on the stack of one
// render loop; main thread.

#include "Runtime/camera/batching/BatchEntry.h"
#include "Runtime/core/memory/dynamic_array.h"

class ChannelAssigns;
class RendererSceneClient;

class BatchRenderer
{
public:
    BatchRenderer();
    ~BatchRenderer();
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    /// Collects one pass of a renderer or draws it now. channels must stay
    /// alive until the next Add or Flush (the pass's own record); null draws
    /// nothing.
    void Add(RendererSceneClient& renderer, int subsetIndex, const ChannelAssigns* channels,
             const Matrix4x4f& matrix, int transformType);
    /// Draws what was collected and empties the batch.
    void Flush();

    size_t GetEntryCount() const { return m_Entries.size(); }
    int GetRendererType() const { return m_RendererType; }

private:
    dynamic_array<BatchEntry> m_Entries;
    const ChannelAssigns* m_Channels = nullptr;
    int m_RendererType = 0;
    /// Whether passes of m_Channels and m_RendererType are collected or drawn at once.
    bool m_Collectable = false;
};
