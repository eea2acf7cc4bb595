#include "Runtime/camera/renderloop/RenderableRanges.h"

#include "Runtime/camera/manager/RenderManager.h"

#include <algorithm>

RenderableRangeDrawer::RenderableRangeDrawer(const Renderables& renderables, const CullingOutput& culling,
                                             int rangeFirst, int rangeEnd, std::function<void()> flush)
    : m_Renderables(renderables),
      m_Culling(culling),
      m_RangeEnd(rangeEnd),
      m_LastQueue(rangeFirst),
      m_Next(renderables.lower_bound(rangeFirst)),
      m_Flush(std::move(flush))
{
}

void RenderableRangeDrawer::BeforeEntry(int renderQueue)
{
    if (renderQueue <= m_LastQueue)
        return;
    m_LastQueue = renderQueue;
    // An entry's queue may lie past the range's end; the Renderables never do.
    DrawUpTo(std::min(renderQueue, m_RangeEnd - 1), true);
}

void RenderableRangeDrawer::Finish()
{
    DrawUpTo(m_RangeEnd, false);
}

void RenderableRangeDrawer::DrawUpTo(int lastKey, bool inclusive)
{
    auto due = [&](int key) { return inclusive ? key <= lastKey : key < lastKey; };
    if (m_Next == m_Renderables.end() || !due(m_Next->first))
        return;
    // The batch so far belongs before the Renderable; an empty run keeps batching intact.
    if (m_Flush)
        m_Flush();
    for (; m_Next != m_Renderables.end() && due(m_Next->first); ++m_Next)
        m_Next->second->RenderRenderable(m_Culling);
}
