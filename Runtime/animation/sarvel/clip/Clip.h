#pragma once
// The curves of a state-machine clip in three parts (streamed cubic
// segments read forward through a key stream, dense samples, constants),
// the muscle clip record around them, and their sampling.

#include "Runtime/animation/sarvel/human/Human.h"
#include "Runtime/animation/sarvel/names/MuscleClipNames.h"
#include "Runtime/animation/sarvel/values/ValueArray.h"

#include <cstdint>

namespace sarvel
{
struct StreamedClip
{
    uint32_t dataSize = 0;
    /// Frames: float time, u32 key count k, then k keys of
    /// {u32 curve, float a, b, c, d}.
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;
};

struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;
};

struct ConstantClip
{
    uint32_t dataSize = 0;
    OffsetPtr<float> data;
};

struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;
};

struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;
};

struct alignas(16) ClipMuscleConstant
{
    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    float4 m_AverageSpeed{0.0f, 0.0f, 0.0f, 0.0f};
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    int32_t m_IndexArray[kMuscleClipSlotCount];
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = false;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    ClipMuscleConstant();
};

/// One streamed key in the cache: the frame time it came with and its cubic.
struct StreamedKeyCache
{
    float time;
    float a, b, c, d;
};

struct ClipMemory
{
    StreamedKeyCache* m_Cache = nullptr;
    uint32_t m_CacheCount = 0;
    float m_CachedTime;
    /// Byte offset of the first frame not yet read.
    uint32_t m_ReadPosition = 0;
    uint32_t m_ConstantCount = 0;
};

struct ClipOutput
{
    float* m_Values = nullptr;
};

/// The clip table of an animation set: entry k starts with the address of
/// clip k's muscle constant (or null); entries are entryStride bytes apart.
struct ClipTable
{
    const uint8_t* m_Entries = nullptr;
    size_t m_EntryStride = sizeof(void*);
    uint32_t m_Count = 0;

    const ClipMuscleConstant* Get(uint32_t k) const
    {
        if (k >= m_Count)
            return nullptr;
        const ClipMuscleConstant* clip;
        __builtin_memcpy(&clip, m_Entries + k * m_EntryStride, sizeof(clip));
        return clip;
    }
};

uint32_t GetClipCurveCount(const ClipMuscleConstant& constant);
ClipMemory* CreateClipMemory(const Clip* clip, uint32_t usedCurveCount, memory::Allocator& allocator);
void CreateStreamedClipMemory(const Clip* clip, ClipMemory* memory, memory::Allocator& allocator);
void DestroyStreamedClipMemory(ClipMemory* memory, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(uint32_t count, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

/// Streamed curves, then dense, then the memory's constant count.
void SampleClip(const Clip& clip, const float* time, ClipMemory& memory, ClipOutput& output);
float SampleClipCurve(const Clip& clip, const float* time, ClipMemory& memory, uint32_t curve);

void SeekStreamedClip(const StreamedClip& clip, ClipMemory& memory, float time);
void SampleStreamedClip(const StreamedClip& clip, ClipMemory& memory, float time, float* out);
float SampleStreamedClipCurve(const StreamedClip& clip, ClipMemory& memory, uint32_t curve, float time);
void FindDenseClipFrames(const DenseClip& clip, float time, const float*& frame0, const float*& frame1,
                         float& fraction);
void SampleDenseClip(const DenseClip& clip, float time, float* out);
float SampleDenseClipCurve(const DenseClip& clip, uint32_t curve, float time);
void SampleConstantClip(const ConstantClip& clip, uint32_t count, float* out);
float SampleConstantClipCurve(const ConstantClip& clip, uint32_t curve);
} // namespace sarvel
