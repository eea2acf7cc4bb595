// The animator's side of the recorder: the memory made one block, the
// switches between recording and playback, and seeking a recorded frame.

#include "Runtime/animation/animator/Animator.h"

#include "Runtime/animation/sarvel/controller/Controller.h"

#include <cstring>

void Animator::MakeMemoryContiguous()
{
    AnimatorRecords& r = m_Records;
    if (r.memory == nullptr || r.inPlaceMemorySize != 0)
        return;
    uint32_t size = 0;
    void* block = WriteAvatarMemoryBlock(*r.memory, m_Allocator, size);
    if (block == nullptr)
        return;
    if (!r.memory->m_ControllerMemory.IsNull())
        sarvel::DestroyControllerMemory(r.memory->m_ControllerMemory.Get(), m_Allocator);
    m_Allocator.Deallocate(r.memory);
    r.memory = static_cast<sarvel::AvatarMemory*>(block);
    r.inPlaceMemorySize = size;
}

void Animator::StartRecording(int frameCount)
{
    if (m_Records.memory == nullptr)
        return;
    MakeMemoryContiguous();
    if (m_RecorderMode == 1)
        return;
    m_Playback.Init(frameCount);
    m_RecorderMode = 2;
}

void Animator::StartPlayback()
{
    if (m_RecorderMode != 2)
        m_RecorderMode = 1;
}

void Animator::SetPlaybackTime(float time)
{
    if (m_RecorderMode == 1)
        SeekRecording(time);
}

void Animator::SeekRecording(float time)
{
    const AvatarPlayback::Frame* frame = m_Playback.GetFrame(time);
    if (frame == nullptr || m_Records.memory == nullptr)
    {
        m_PlaybackDeltaTime = 0.0f;
        m_PlaybackTime = 0.0f;
        return;
    }
    MakeMemoryContiguous();
    m_PlaybackTime = time;
    AnimatorRecords& r = m_Records;
    if (frame->size > r.inPlaceMemorySize)
    {
        // The frame does not fit the block: a new one of its size.
        m_Allocator.Deallocate(r.memory);
        r.memory = static_cast<sarvel::AvatarMemory*>(m_Allocator.Allocate(frame->size, 16));
        r.inPlaceMemorySize = 0;
        if (r.memory == nullptr)
        {
            m_PlaybackDeltaTime = 0.0f;
            m_PlaybackTime = 0.0f;
            return;
        }
    }
    // A frame is position independent: a byte copy is the memory.
    std::memcpy(static_cast<void*>(r.memory), frame->block, frame->size);
    r.inPlaceMemorySize = frame->size;
    m_PlaybackDeltaTime = time - frame->time;
}
