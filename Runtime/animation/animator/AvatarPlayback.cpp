/*
 * Records copies of an animator's memory and finds them again by time. Init sets up the slots,
 * RecordFrame writes after the cursor and moves the first and last marks, and GetFrame walks from
 * first to last and sets the cursor. Recording and lookup share that cursor, so a lookup changes
 * the time and index the next recorded frame builds on. The frames are plain structs that do not
 * free their blocks; the class owns these and releases them through its allocator.
 */
#include "Runtime/animation/animator/AvatarPlayback.h"

#include "Runtime/animation/images/SarvelImageWriter.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>

namespace
{
constexpr int kFrameCountCapLine = 29;
constexpr int kFrameAllocationLine = 93;
} // namespace

void* WriteAvatarMemoryBlock(const sarvel::AvatarMemory& memory, sarvel::memory::Allocator& allocator, uint32_t& size)
{
    // The image goes to a temporary array first because its size is known only once it is written;
    // the block is then allocated to fit.
    dynamic_array<UInt8> image(kMemDynamicArray);
    sarvelimages::WriteAvatarMemoryImage(memory, image);
    size = 0;
    void* block = allocator.Allocate(image.size(), 16);
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, image.data(), image.size());
    size = static_cast<uint32_t>(image.size());
    return block;
}

void AvatarPlayback::Clear()
{
    for (Frame& frame : m_Frames)
        if (frame.block != nullptr)
            m_Allocator.Deallocate(frame.block);
    m_Frames.clear();
}

void AvatarPlayback::Init(int frameCount)
{
    Clear();
    if (frameCount > kMaxFrameCount)
    {
        ReportLogEntry("Could not allocate requested frameCount for Animator Recording. 10000 frames where allocated.",
                       0, "", kFrameCountCapLine, kLogModeWarning);
        frameCount = kMaxFrameCount;
    }
    m_FrameCapacity = frameCount > 0 ? frameCount : 0;
    m_Frames.resize(static_cast<size_t>(m_FrameCapacity));
    // With all marks at -1, the first call to Next gives slot 0.
    m_FirstFrame = m_LastFrame = m_CursorFrame = -1;
}

int AvatarPlayback::Next(int frame) const
{
    const int next = frame + 1;
    // Wraps in a ring: with 3 slots, 2 is followed by 0. With capacity 0 the index just grows.
    return m_FrameCapacity > 0 ? next % m_FrameCapacity : next;
}

void AvatarPlayback::RecordFrame(float deltaTime, const sarvel::AvatarMemory& memory, uint32_t contiguousSize)
{
    // The capacity is -1 until Init has run, which sets it to 0 or more.
    if (m_FrameCapacity == -1)
    {
        ReportLogEntry("Could not record Animator. Frame allocation has failed.", 0, "", kFrameAllocationLine,
                       kLogModeWarning);
        return;
    }
    const float time = m_CursorFrame == -1 ? 0.0f : TimeOf(m_CursorFrame) + deltaTime;
    const int cursor = Next(m_CursorFrame);
    // The ring slot about to be overwritten, when there is one.
    Frame* slot = m_FrameCapacity > 0 ? &m_Frames[static_cast<size_t>(cursor)] : nullptr;
    Frame frame;
    frame.time = time;
    if (contiguousSize != 0)
    {
        // The block is what the writer would make of it: copy its bytes.
        if (slot != nullptr && slot->block != nullptr && slot->size == contiguousSize)
        {
            frame.block = slot->block;
            // The block now belongs to the new frame. Clearing the slot's pointer keeps the
            // release further down from freeing it.
            slot->block = nullptr;
        }
        else
            frame.block = m_Allocator.Allocate(contiguousSize, 16);
        if (frame.block != nullptr)
        {
            std::memcpy(frame.block, &memory, contiguousSize);
            frame.size = contiguousSize;
        }
    }
    else
        frame.block = WriteAvatarMemoryBlock(memory, m_Allocator, frame.size);
    // Leaving before any mark moves keeps the existing frames and their order intact when
    // allocation fails.
    if (frame.block == nullptr)
        return;
    m_CursorFrame = cursor;
    // Once the ring is full, the new frame lands on the oldest, so the first mark moves on. With 3
    // slots, the fourth frame goes to slot 0 and slot 1 becomes the oldest.
    if (m_FirstFrame == -1 || m_CursorFrame == m_FirstFrame)
        m_FirstFrame = Next(m_FirstFrame);
    m_LastFrame = m_CursorFrame;
    if (slot == nullptr)
    {
        m_Frames.push_back(frame);
        return;
    }
    if (slot->block != nullptr)
        m_Allocator.Deallocate(slot->block);
    *slot = frame;
}

const AvatarPlayback::Frame* AvatarPlayback::GetFrame(float time)
{
    if (m_FirstFrame == -1)
        return nullptr;
    int answer = m_FirstFrame;
    for (int frame = m_FirstFrame;; frame = Next(frame))
    {
        // Stops at the first later frame, which relies on times not decreasing from first to last.
        if (m_Frames[static_cast<size_t>(frame)].time <= time)
            answer = frame;
        else
            break;
        if (frame == m_LastFrame)
            break;
    }
    m_CursorFrame = answer;
    return &m_Frames[static_cast<size_t>(answer)];
}

float AvatarPlayback::TimeOf(int frame) const
{
    if (m_CursorFrame == -1 || frame < 0 || static_cast<size_t>(frame) >= m_Frames.size())
        return -1.0f;
    return m_Frames[static_cast<size_t>(frame)].time;
}

size_t AvatarPlayback::GetFrameCount() const
{
    size_t count = 0;
    // Ring slots exist from Init on, so only those holding a block count as frames.
    for (const Frame& frame : m_Frames)
        count += frame.block != nullptr ? 1 : 0;
    return count;
}
