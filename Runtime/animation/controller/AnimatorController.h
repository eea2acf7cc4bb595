#pragma once
// The compiled controller asset: one checked image of layers, state
// machines, transitions, blend trees and parameter defaults in its own
// arena, the texts of its hashes and its clip list. The bindings of the
// clips are built once after load, into the same arena.

#include "Runtime/animation/controller/RuntimeAnimatorController.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"

#include <map>

struct MessageData;

class AnimatorController : public RuntimeAnimatorController
{
    REGISTER_DERIVED_CLASS(AnimatorController, RuntimeAnimatorController)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::map<uint32_t, std::string> TOSMap;

    AnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorController() override;

    /// Registers the clip-changed handler.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}

    const sarvel::ControllerConstant* GetAsset() override { return m_Controller; }
    AnimationSetBindings* GetAnimationSetBindings() override { return m_AnimationSetBindings; }
    AnimationClipVector GetAnimationClips() const override { return m_AnimationClips; }
    std::string StringFromID(uint32_t id) const override;
    AnimationClipVector GetAnimationClipsToRegister() const override { return m_AnimationClips; }

    /// Keeps a checked copy of the constant (in any memory), the hash texts
    /// and the clip list, as the builder makes them; drops the bindings,
    /// which the next AwakeAfterLoad rebuilds.
    void SetAsset(const sarvel::ControllerConstant* constant, const TOSMap& tos, const AnimationClipVector& clips);
    uint32_t GetControllerSize() const { return m_ControllerSize; }
    const TOSMap& GetTOS() const { return m_TOS; }

private:
    void OnClipModified(MessageData& data);
    /// Packs the constant into one block of the arena and checks it; false
    /// (and no constant) when it is damaged.
    bool AdoptImage(const sarvel::ControllerConstant& constant, const char* context);
    void DropImage();

    AnimationClipVector m_AnimationClips;
    sarvel::memory::ChainedAllocator m_Allocator;
    sarvel::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    TOSMap m_TOS;
};

void RegisterClass_AnimatorController();
