#pragma once
// A controller that plays another controller's layers and state machines
// with some of its clips replaced: a list of (original, override) pairs over
// a base controller. Its bindings are built on first use from the base's
// constant and the clip list with the overrides in place, and dropped at
// every change of the base, a pair or a clip.

#include "Runtime/animation/controller/RuntimeAnimatorController.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"
#include "Runtime/core/memory/dynamic_array.h"

struct MessageData;

struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
};

class AnimatorOverrideController : public RuntimeAnimatorController
{
    REGISTER_DERIVED_CLASS(AnimatorOverrideController, RuntimeAnimatorController)
    DECLARE_OBJECT_SERIALIZE()

public:
    AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;

    /// Registers the handlers of base and clip changes.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    const sarvel::ControllerConstant* GetAsset() override;
    AnimationSetBindings* GetAnimationSetBindings() override;
    /// The base's clips with each overridden one replaced.
    AnimationClipVector GetAnimationClips() const override;
    std::string StringFromID(uint32_t id) const override;
    /// The base's clips with each paired one replaced by its override
    /// reference, null included.
    AnimationClipVector GetAnimationClipsToRegister() const override { return GetOverrideClips(); }

    virtual void BuildAsset();
    virtual void ClearAsset();

    AnimationClipVector GetOriginalClips() const;
    AnimationClipVector GetOverrideClips() const;

    RuntimeAnimatorController* GetAnimatorController() const { return m_Controller.Resolve(); }
    void SetAnimatorController(RuntimeAnimatorController* controller);
    /// The override of the base clip of that name: with effective set, the
    /// clip that plays (the original when the override is missing); null
    /// without a pair.
    AnimationClip* GetClip(const std::string& name, bool effective) const;
    AnimationClip* GetClip(const AnimationClip* original, bool effective) const;
    void SetClip(const std::string& name, AnimationClip* clip);
    void SetClip(const AnimationClip* original, AnimationClip* clip);
    const dynamic_array<AnimationClipOverride>& GetPairs() const { return m_Clips; }

private:
    void OnAssetModified(MessageData& data);
    /// Drops the bindings and tells the users.
    void Changed();
    const AnimationClipOverride* FindPair(int originalInstanceID) const;
    /// The base clip of that name (first in the base's list), or null.
    AnimationClip* FindBaseClip(const std::string& name) const;

    PPtr<RuntimeAnimatorController> m_Controller;
    dynamic_array<AnimationClipOverride> m_Clips{kMemDynamicArray};
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    sarvel::memory::SarvelAllocator m_Allocator;
    MutualLinkNode m_ControllerUser;
};

void RegisterClass_AnimatorOverrideController();
