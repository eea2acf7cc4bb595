// The serialized reads of Avatar and AnimatorController on arbitrary bytes
// (the first byte picks the class: even for Avatar, odd for the
// controller), then used as animators use them: loaded (the image checked,
// a refused one dropped), every bone and axis query and setter of the
// avatar, the controller's bindings built and its hash texts asked, and the
// asset written back. The seeds are the stored forms of the builder's
// humanoid, chain and controller.

#include "fuzz/AnimationFuzzStart.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cstddef>
#include <cstdint>

namespace
{
void ReadFrom(Object& object, const std::uint8_t* data, std::size_t size)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    object.VirtualTransferRead(transfer);
    transfer.GetCachedReader().End();
    object.CheckConsistency();
    object.AwakeAfterLoad(kDidLoadFromDisk);
}

void WriteBack(Object& object)
{
    dynamic_array<UInt8> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}

void UseAvatar(Avatar& avatar)
{
    avatar.IsHuman();
    avatar.HasRootMotion();
    avatar.GetHumanScale();
    avatar.GetLeftFeetBottomHeight();
    for (int bone = -1; bone <= 55; ++bone)
    {
        avatar.GetBoneIndex(bone);
        avatar.GetAxisLength(bone);
        avatar.GetPreRotation(bone);
        avatar.GetLimitSign(bone);
        avatar.HasCollider(bone);
        avatar.GetZYRoll(bone, Vector3f(0.5f, -0.5f, 1.0f));
        avatar.GetZYPostQ(bone, Quaternionf(0, 0, 0, 1), Quaternionf(0.1f, 0.2f, 0.3f, 0.93f));
    }
    for (int muscle = -1; muscle <= 93; muscle += 7)
        avatar.SetMuscleMinMax(muscle, -30.0f, 30.0f);
    for (int parameter = -1; parameter <= 7; ++parameter)
        avatar.SetParameter(parameter, 0.25f);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartAnimationFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
    {
        Avatar* avatar = ProduceObject<Avatar>();
        ReadFrom(*avatar, data + 1, size - 1);
        UseAvatar(*avatar);
        WriteBack(*avatar);
        DestroyObjectAndFree(avatar);
    }
    else
    {
        AnimatorController* controller = ProduceObject<AnimatorController>();
        ReadFrom(*controller, data + 1, size - 1);
        controller->GetAnimationSetBindings();
        controller->StringFromID(2u);
        controller->StringFromID(3u);
        WriteBack(*controller);
        DestroyObjectAndFree(controller);
    }
    return 0;
}
