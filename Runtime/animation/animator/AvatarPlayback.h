#pragma once
// The recorder's frames: copies of an animator's memory, each one block
// stamped with its recording time, kept in a ring of a fixed number of
// slots (or appended without end when no count was given).

#include "Runtime/animation/sarvel/avatar/Avatar.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"

#include <vector>

class AvatarPlayback
{
public:
    struct Frame
    {
        void* block = nullptr;
        uint32_t size = 0;
        float time = 0.0f;
    };

    static constexpr int kMaxFrameCount = 10000;

    explicit AvatarPlayback(MemoryLabel label) : m_Allocator(label) {}
    virtual ~AvatarPlayback() { Clear(); }
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;

    /// Frees every frame and makes frameCount empty slots (at most 10000,
    /// with a warning above); 0 or less appends without limit.
    void Init(int frameCount);
    /// A copy of the memory, the cursor frame's time plus deltaTime later
    /// (0 for the first). contiguousSize, when not 0, says the memory is one
    /// position-independent block of that many bytes, as the writer makes
    /// it: the frame is then a byte copy, into the ring slot's old block
    /// when that has the size.
    void RecordFrame(float deltaTime, const sarvel::AvatarMemory& memory, uint32_t contiguousSize = 0);
    /// The last frame not later than time, the first when all are later;
    /// becomes the cursor. Null without frames.
    const Frame* GetFrame(float time);
    float GetStartTime() const { return TimeOf(m_FirstFrame); }
    float GetStopTime() const { return TimeOf(m_LastFrame); }
    float GetCursorTime() const { return TimeOf(m_CursorFrame); }
    void Clear();

    int GetFrameCapacity() const { return m_FrameCapacity; }
    size_t GetFrameCount() const;

private:
    float TimeOf(int frame) const;
    int Next(int frame) const;

    std::vector<Frame> m_Frames;
    int m_FrameCapacity = -1;
    int m_FirstFrame = -1;
    int m_LastFrame = -1;
    int m_CursorFrame = -1;
    sarvel::memory::SarvelAllocator m_Allocator;
};

/// One block of the animator's memory written as its frame form, allocated
/// 16-aligned from allocator; null (and size 0) when that fails.
void* WriteAvatarMemoryBlock(const sarvel::AvatarMemory& memory, sarvel::memory::Allocator& allocator, uint32_t& size);
