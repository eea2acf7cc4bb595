// The serialized read of the legacy Animation component on arbitrary bytes,
// then used as the player uses it: every clip reference it read is mapped
// onto one of the figure's three clips or none (so that read references
// reach real clips), the component is attached to the figure and woken, its
// states are built, the default clip is played, a clip is cross-faded,
// blended and queued, the component is stepped through a second with
// events and sampled, and written back. The seeds are the builder's
// components of the animation tests' scenes.

#include "fuzz/AnimationFuzzScene.h"
#include "fuzz/AnimationFuzzStart.h"
#include "Runtime/animation/legacy/Animation.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
FuzzClock* g_Clock = nullptr;

AnimationClip* MapClip(int instanceID)
{
    const int slot = std::abs(instanceID % 4);
    return slot == 3 ? nullptr : AnimationFuzzScene::Get().clips[slot];
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Clock = &StartAnimationFuzzEngine();
    AnimationFuzzScene::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Animation* animation = ProduceObject<Animation>();
    {
        dynamic_array<UInt8> buffer;
        buffer.assign(data, data + size);
        MemoryCacheReader source(buffer);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, buffer.size());
        animation->Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    animation->SetGameObjectInternal(AnimationFuzzScene::Get().root);
    animation->SetClip(MapClip(animation->GetClipReference().GetInstanceID()));
    Animation::Clips clips = animation->GetClips();
    for (PPtr<AnimationClip>& clip : clips)
        clip = MapClip(clip.GetInstanceID());
    animation->SetClips(clips);

    g_Clock->time = 0.0;
    animation->AwakeAfterLoad(kDidLoadFromDisk);
    animation->SetCullingType(animation->GetCullingType());
    animation->GetStates();
    animation->PlayDefault(Animation::kStopAll);
    animation->CrossFade("loop", 0.2f, Animation::kStopSameLayer);
    animation->Blend("bounce", 0.5f, 0.1f);
    animation->CrossFadeQueued("once", 0.1f, Animation::kCompleteOthers, Animation::kStopSameLayer);
    animation->PlayQueued("once", Animation::kPlayNow, Animation::kStopAll);
    for (int step = 1; step <= 30; ++step)
    {
        g_Clock->time = step / 30.0;
        animation->UpdateAnimation(g_Clock->time);
    }
    animation->Sample();
    animation->Stop();
    {
        dynamic_array<UInt8> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        animation->Transfer(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    animation->SetGameObjectInternal(nullptr);
    DestroyObjectAndFree(animation);
    return 0;
}
