#pragma once
// Draws the render manager's Renderable objects between the entries of one
// queue range: before the first entry whose queue passes the last value
// reached, every Renderable with a key in [range first, that queue] not yet
// drawn is drawn, in ascending key order (equal keys in registration order);
// after the last entry, those left in [range first, range end). Each is drawn
// at most once per range, and one keyed at 5000 or more never.

#include <functional>
#include <map>

class Renderable;
struct CullingOutput;

class RenderableRangeDrawer
{
public:
    using Renderables = std::multimap<int, Renderable*>;

    /// flush draws what the loop has batched so far; it runs before any
    /// Renderable is drawn.
    RenderableRangeDrawer(const Renderables& renderables, const CullingOutput& culling, int rangeFirst, int rangeEnd,
                          std::function<void()> flush);

    /// Before drawing an entry of this render queue.
    void BeforeEntry(int renderQueue);
    /// After the range's last entry.
    void Finish();

private:
    void DrawUpTo(int lastKey, bool inclusive);

    const Renderables& m_Renderables;
    const CullingOutput& m_Culling;
    int m_RangeEnd;
    int m_LastQueue;
    Renderables::const_iterator m_Next;
    std::function<void()> m_Flush;
};
