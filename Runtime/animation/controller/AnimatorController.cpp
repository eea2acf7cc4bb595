#include "Runtime/animation/controller/AnimatorController.h"

#include "Runtime/animation/binding/AnimationSetBindings.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/controller/ControllerTransfer.h"
#include "Runtime/animation/images/ImagePlacement.h"
#include "Runtime/animation/images/SarvelImageWriter.h"
#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS_WITH_CALLBACKS(AnimatorController, &AnimatorController::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(AnimatorController)

namespace
{
constexpr size_t kControllerBlockSize = 4096;
// A constant in memory takes about as many bytes as in the file, more for
// offsets where the file has counts and for alignment; reading one reserves
// no more than this many per byte left in the file.
constexpr size_t kControllerImageGrowthPerStoredByte = 8;
} // namespace

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_Allocator(kControllerBlockSize)
{
}

AnimatorController::~AnimatorController()
{
    // The users drop what they hold of the constant while it still exists.
    NotifyObjectUsers(kOnDidModifyAnimatorController);
    m_TOS.clear();
    DropImage();
}

void AnimatorController::InitializeClass()
{
    RegisterMessageHandler<AnimatorController, &AnimatorController::OnClipModified>(kOnDidModifyMotion,
                                                                                   kMessageParameterNone);
}

void AnimatorController::OnClipModified(MessageData&)
{
    NotifyObjectUsers(kOnDidModifyAnimatorController);
}

void AnimatorController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_AnimationSetBindings != nullptr || m_Controller == nullptr)
        return;
    UpdateAnimationClipLinks();
    const AnimationClipVector clips = GetAnimationClips();
    m_AnimationSetBindings = CreateAnimationSetBindings(m_Controller, clips.data(),
                                                        static_cast<uint32_t>(clips.size()), m_Allocator);
}

std::string AnimatorController::StringFromID(uint32_t id) const
{
    const auto found = m_TOS.lower_bound(id);
    return found != m_TOS.end() && found->first == id ? found->second : std::string();
}

void AnimatorController::DropImage()
{
    m_Controller = nullptr;
    m_AnimationSetBindings = nullptr;
    m_ControllerSize = 0;
    m_Allocator.Reset();
}

bool AnimatorController::AdoptImage(const sarvel::ControllerConstant& constant, const char* context)
{
    // Packed first: the constant may sit in the arena about to be reset.
    dynamic_array<UInt8> image(kMemDynamicArray);
    sarvelimages::WriteControllerImage(constant, image);
    DropImage();
    std::string error;
    // The bindings made on awake follow the image in its block, where the
    // arena would otherwise open a block of their own.
    m_Controller = sarvelimages::PlaceImage(image, m_Allocator, sarvel::ValidateController, error,
                                            kControllerBlockSize);
    if (m_Controller != nullptr)
    {
        m_ControllerSize = static_cast<uint32_t>(image.size());
        return true;
    }
    ErrorStringObject(FormatString("The %s of AnimatorController '%s' is damaged (%s); the controller plays "
                                   "nothing.",
                                   context, GetName(), error.c_str()),
                      GetInstanceID());
    DropImage();
    return false;
}

void AnimatorController::SetAsset(const sarvel::ControllerConstant* constant, const TOSMap& tos,
                                  const AnimationClipVector& clips)
{
    if (constant != nullptr)
        AdoptImage(*constant, "built constant");
    else
        DropImage();
    m_TOS = tos;
    m_AnimationClips = clips;
    NotifyObjectUsers(kOnDidModifyAnimatorController);
}

template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        for (PPtr<AnimationClip>& clip : m_AnimationClips)
            transfer.Transfer(clip, "data");
        return;
    }
    else
    {
        TRANSFER(m_ControllerSize);
        void* const outerUserData = transfer.GetUserData();
        sarvel::ControllerConstant* read = nullptr;
        if constexpr (TransferFunction::IsReading())
        {
            // The stored size is only a hint: a damaged one must not reserve
            // more than the bytes left in the file could become.
            const size_t reserve = std::min<size_t>(
                m_ControllerSize, kControllerImageGrowthPerStoredByte * transfer.GetCachedReader().GetBytesLeft());
            DropImage();
            if (reserve > 0)
                m_Allocator.Reserve(reserve);
            sarvel::memory::Allocator* allocator = &m_Allocator;
            transfer.SetUserData(allocator);
            read = sarvel::memory::New<sarvel::ControllerConstant>(m_Allocator, 16);
            if (read != nullptr)
                transfer.Transfer(*read, "m_Controller");
            else
            {
                sarvel::ControllerConstant scratch;
                transfer.SetUserData(nullptr);
                transfer.Transfer(scratch, "m_Controller");
            }
            m_TOS.clear();
        }
        else
        {
            // A controller without a constant writes the empty one.
            sarvel::ControllerConstant scratch;
            transfer.SetUserData(nullptr);
            transfer.Transfer(m_Controller != nullptr ? *m_Controller : scratch, "m_Controller");
        }
        transfer.SetUserData(outerUserData);
        TRANSFER(m_TOS);
        TRANSFER(m_AnimationClips);
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
        {
            if (read != nullptr)
                AdoptImage(*read, "stored constant");
        }
    }
}
