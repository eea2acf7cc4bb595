// The serialized read of AnimationClip on arbitrary bytes, then used the
// way the legacy component and the state-machine animation use it: loaded
// (its muscle clip checked by the runtime's validator, a refused one
// dropped), its range and statistics taken, every legacy curve evaluated
// inside and outside its keys, its events collected over forward, wrapped
// and empty windows, a kept muscle clip sampled, a curve set and removed,
// and the clip written back. The seeds are the builder's clips of the
// animation tests' scenes.

#include "fuzz/AnimationFuzzStart.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/sarvel/clip/Clip.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace
{
/// Clamped, as the legacy component samples; float curves also wrapped,
/// as scripts evaluate them.
template <class Curve>
void Evaluate(const Curve& curve, float start, float stop)
{
    const float times[6] = {start - 1.0f, start, 0.5f * (start + stop), stop, stop + 1.0f, 1e30f};
    for (float time : times)
    {
        curve.EvaluateClamped(time);
        if constexpr (std::is_same_v<Curve, AnimationCurve>)
            curve.Evaluate(time);
    }
}

void UseMuscleClip(const sarvel::ClipMuscleConstant& muscle)
{
    const sarvel::Clip* clip = muscle.m_Clip.Get();
    if (clip == nullptr)
        return;
    sarvel::memory::ChainedAllocator arena(4096);
    const uint32_t curves = sarvel::GetClipCurveCount(muscle);
    sarvel::ClipMemory* memory = sarvel::CreateClipMemory(clip, curves, arena);
    sarvel::ClipOutput* output = sarvel::CreateClipOutput(curves, arena);
    const float times[3] = {muscle.m_StartTime, 0.5f * (muscle.m_StartTime + muscle.m_StopTime), muscle.m_StopTime};
    for (float time : times)
        sarvel::SampleClip(*clip, &time, *memory, *output);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartAnimationFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AnimationClip* clip = ProduceObject<AnimationClip>();
    {
        dynamic_array<UInt8> buffer;
        buffer.assign(data, data + size);
        MemoryCacheReader source(buffer);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, buffer.size());
        clip->Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    clip->CheckConsistency();
    clip->AwakeAfterLoad(kDidLoadFromDisk);

    const std::pair<float, float> range = clip->GetRange();
    clip->GetLength();
    AnimationClipStats stats;
    clip->GetStats(stats);
    for (const QuaternionCurve& record : clip->GetRotationCurves())
        Evaluate(record.curve, range.first, range.second);
    for (const Vector3Curve& record : clip->GetPositionCurves())
        Evaluate(record.curve, range.first, range.second);
    for (const Vector3Curve& record : clip->GetScaleCurves())
        Evaluate(record.curve, range.first, range.second);
    for (const FloatCurve& record : clip->GetFloatCurves())
        Evaluate(record.curve, range.first, range.second);
    std::vector<size_t> fired;
    clip->CollectFiredEvents(range.first, range.second, fired);
    clip->CollectFiredEvents(range.second, 0.5f * (range.first + range.second), fired);
    clip->CollectFiredEvents(range.first, range.first, fired);
    if (const sarvel::ClipMuscleConstant* muscle = clip->GetMuscleClip())
        UseMuscleClip(*muscle);

    if (clip->IsLegacy())
    {
        AnimationCurve curve;
        curve.AddKey(Keyframe(0.0f, 1.0f));
        curve.AddKey(Keyframe(1.0f, 2.0f));
        clip->SetCurve("Fuzzed", ClassID(Transform), PPtr<MonoScript>(), "m_LocalPosition.y", &curve);
        clip->EnsureQuaternionContinuity();
        clip->SetCurve("Fuzzed", ClassID(Transform), PPtr<MonoScript>(), "m_LocalPosition", nullptr);
    }
    {
        dynamic_array<UInt8> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        clip->Transfer(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    DestroyObjectAndFree(clip);
    return 0;
}
