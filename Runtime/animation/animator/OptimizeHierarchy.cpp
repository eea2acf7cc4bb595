#include "Runtime/animation/animator/OptimizeHierarchy.h"

#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/binding/AnimatorBindings.h"
#include "Runtime/animation/sarvel/avatar/Avatar.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"

#include <algorithm>

namespace
{
Animator* AnimatorWithAvatar(GameObject& root)
{
    Animator* animator = root.QueryComponent<Animator>();
    Avatar* avatar = animator != nullptr ? animator->GetAvatar() : nullptr;
    if (avatar != nullptr && avatar->IsValid() && avatar->GetAsset()->m_AvatarSkeleton.Get() != nullptr)
        return animator;
    ReportLogEntry("There is no Animator with a valid Avatar on the game object", 0, "", 0, kLogModeError,
                   root.GetInstanceID());
    return nullptr;
}

void CollectBelow(Transform& transform, std::vector<Transform*>& out)
{
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
        {
            out.push_back(child);
            CollectBelow(*child, out);
        }
}

void CollectSkins(Transform& transform, std::vector<SkinnedMeshRenderer*>& out)
{
    if (SkinnedMeshRenderer* skin = transform.GetGameObject().QueryComponent<SkinnedMeshRenderer>())
        out.push_back(skin);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectSkins(*child, out);
}

std::string LastName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

bool OptimizeTransformHierarchy(GameObject& root, const std::vector<std::string>& exposed)
{
    Animator* animator = AnimatorWithAvatar(root);
    if (animator == nullptr)
        return false;
    Transform& rootTransform = *root.GetTransformPtr();
    std::vector<Transform*> below;
    CollectBelow(rootTransform, below);
    std::vector<Transform*> kept;
    for (Transform* transform : below)
    {
        GameObject& gameObject = transform->GetGameObject();
        const bool named = std::find(exposed.begin(), exposed.end(), gameObject.GetName()) != exposed.end();
        if (named || gameObject.GetComponentCount() > 1)
            kept.push_back(transform);
    }
    for (Transform* transform : kept)
        transform->SetParent(&rootTransform, Transform::kWorldPositionStays);
    // Everything kept is right under the root now: what else hangs below
    // the root or the kept goes.
    std::vector<Transform*> parents(kept);
    parents.push_back(&rootTransform);
    for (Transform* parent : parents)
        for (int i = parent->GetChildCount(); i-- > 0;)
        {
            Transform* child = parent->GetChild(i);
            if (child != nullptr && std::find(kept.begin(), kept.end(), child) == kept.end())
                DestroyGameObjectHierarchy(child->GetGameObject());
        }
    std::vector<SkinnedMeshRenderer*> skins;
    CollectSkins(rootTransform, skins);
    for (SkinnedMeshRenderer* skin : skins)
    {
        skin->SetBones({});
        skin->SetRootBone(PPtr<Transform>());
    }
    animator->SetHasTransformHierarchy(false);
    animator->Rebind();
    return true;
}

bool DeoptimizeTransformHierarchy(GameObject& root)
{
    Animator* animator = AnimatorWithAvatar(root);
    if (animator == nullptr)
        return false;
    const Avatar& avatar = *animator->GetAvatar();
    const sarvel::AvatarConstant& constant = *avatar.GetAsset();
    const sarvel::Skeleton& skeleton = *constant.m_AvatarSkeleton.Get();
    const sarvel::SkeletonPose* pose =
        !constant.m_DefaultPose.IsNull() ? constant.m_DefaultPose.Get() : constant.m_AvatarSkeletonPose.Get();
    Transform& rootTransform = *root.GetTransformPtr();

    std::vector<Transform*> nodes(skeleton.m_Count, nullptr);
    if (skeleton.m_Count > 0)
        nodes[0] = &rootTransform;
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
    {
        const int32_t parentIndex = skeleton.m_Node[i].m_ParentId;
        Transform* parent = parentIndex >= 0 && static_cast<uint32_t>(parentIndex) < i ? nodes[parentIndex] : nullptr;
        const Avatar::TOSMap::const_iterator path = avatar.GetTOS().find(skeleton.m_ID[i]);
        if (parent == nullptr || path == avatar.GetTOS().end())
            continue;
        const std::string name = LastName(path->second);
        // A transform kept at optimisation waits under the root by its name.
        Transform* transform = parent->FindByPath(name.c_str());
        if (transform == nullptr && parent != &rootTransform)
            if ((transform = rootTransform.FindByPath(name.c_str())) != nullptr)
                transform->SetParent(parent, 0);
        if (transform == nullptr)
        {
            GameObject* made = CreateGameObjectWithTransform(name.c_str());
            transform = made->GetTransformPtr();
            transform->SetParent(parent, 0);
        }
        if (pose != nullptr && i < pose->m_Count)
        {
            const sarvel::xform& x = pose->m_X[i];
            transform->SetLocalTRS(ToVector3(x.t), ToQuaternion(x.q), ToVector3(x.s));
        }
        nodes[i] = transform;
    }

    std::vector<SkinnedMeshRenderer*> skins;
    CollectSkins(rootTransform, skins);
    for (SkinnedMeshRenderer* skin : skins)
    {
        Mesh* mesh = skin->GetMesh();
        if (mesh == nullptr || !skin->GetBones().empty())
            continue;
        std::vector<PPtr<Transform>> bones;
        for (UInt32 hash : mesh->GetBoneNameHashes())
        {
            const Avatar::TOSMap::const_iterator path = avatar.GetTOS().find(hash);
            Transform* bone = path != avatar.GetTOS().end() ? rootTransform.FindByPath(path->second.c_str()) : nullptr;
            bones.push_back(PPtr<Transform>(bone));
        }
        skin->SetBones(bones);
        const Avatar::TOSMap::const_iterator rootPath = avatar.GetTOS().find(mesh->GetRootBoneNameHash());
        if (mesh->GetRootBoneNameHash() != 0 && rootPath != avatar.GetTOS().end())
            skin->SetRootBone(PPtr<Transform>(rootTransform.FindByPath(rootPath->second.c_str())));
    }
    animator->SetHasTransformHierarchy(true);
    animator->Rebind();
    return true;
}
