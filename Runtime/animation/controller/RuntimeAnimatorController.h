#pragma once
// The one interface through which animators reach any controller: its
// compiled constant, the bindings of its clips, the clip list and the texts
// of its hashes. A controller keeps its users (animators, override
// controllers) and is itself a user of each of its clips, both ways linked.

#include "Runtime/objects/model/MutualLinkList.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/model/PPtr.h"

#include <string>
#include <vector>

class AnimationClip;
struct AnimationSetBindings;
struct MessageDescriptor;
namespace sarvel
{
struct ControllerConstant;
}

typedef std::vector<PPtr<AnimationClip>> AnimationClipVector;

class RuntimeAnimatorController : public NamedObject
{
    REGISTER_DERIVED_ABSTRACT_CLASS(RuntimeAnimatorController, NamedObject)

public:
    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~RuntimeAnimatorController() override;

    virtual const sarvel::ControllerConstant* GetAsset() = 0;
    virtual AnimationSetBindings* GetAnimationSetBindings() = 0;
    virtual AnimationClipVector GetAnimationClips() const = 0;
    /// The text of a hash, or "" for an unknown one.
    virtual std::string StringFromID(uint32_t id) const = 0;
    /// Relinks this controller as a user of every clip it registers.
    virtual void UpdateAnimationClipLinks();
    virtual AnimationClipVector GetAnimationClipsToRegister() const = 0;

    /// Sends the message to every user, last first.
    void NotifyObjectUsers(const MessageDescriptor& message);
    MutualLinkList& GetUsers() { return m_ControllerUsers; }
    const MutualLinkList& GetClipLinks() const { return m_ClipLinks; }

protected:
    MutualLinkList m_ControllerUsers;
    MutualLinkList m_ClipLinks;
};

void RegisterClass_RuntimeAnimatorController();
