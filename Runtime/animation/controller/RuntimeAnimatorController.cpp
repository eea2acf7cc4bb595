/*
 * Maintains the two link lists between a controller, its users and its clips. Destruction tells
 * the users before unlinking them, since afterwards nobody would be left to receive the message,
 * and a relink rebuilds the clip list from nothing.
 */
#include "Runtime/animation/controller/RuntimeAnimatorController.h"

#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/objects/model/MessageIdentifier.h"

IMPLEMENT_CLASS(RuntimeAnimatorController)

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_ControllerUsers(this), m_ClipLinks(this)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    NotifyObjectUsers(kOnDidModifyAnimatorController);
    m_ClipLinks.UnlinkAll();
    m_ControllerUsers.UnlinkAll();
}

void RuntimeAnimatorController::NotifyObjectUsers(const MessageDescriptor& message)
{
    m_ControllerUsers.Broadcast(message);
}

void RuntimeAnimatorController::UpdateAnimationClipLinks()
{
    const AnimationClipVector clips = GetAnimationClipsToRegister();
    // Dropping the old links first keeps repeated calls from adding up.
    m_ClipLinks.UnlinkAll();
    m_ClipLinks.Reserve(clips.size());
    for (const PPtr<AnimationClip>& reference : clips)
    {
        // References that do not resolve are skipped.
        if (AnimationClip* clip = reference.Resolve())
            clip->AddUser(m_ClipLinks);
    }
}
