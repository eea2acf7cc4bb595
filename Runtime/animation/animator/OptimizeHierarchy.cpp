/*
 * Converts a game object's bone hierarchy to a flat one and back. Optimising detaches the skins
 * from their bones, moves all transforms directly under the avatar root and destroys those not
 * needed; deoptimising rebuilds the tree from the avatar's skeleton and its table of paths, then
 * gives the skins their bones again. The animator's hierarchy flag decides which way may run, so
 * repeating either one returns false. Both set the flag before they rebind the animator.
 */
#include "Runtime/animation/animator/OptimizeHierarchy.h"

#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/animator/AvatarRootSearch.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/binding/AnimatorBindings.h"
#include "Runtime/animation/sarvel/avatar/Avatar.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"

#include <map>

namespace
{
// Optimising and deoptimising return quietly when they cannot run.
Animator* AnimatorWithAvatar(GameObject& root)
{
    Animator* animator = root.QueryComponent<Animator>();
    Avatar* avatar = animator != nullptr ? animator->GetAvatar() : nullptr;
    if (avatar != nullptr && avatar->IsValid() && avatar->GetAsset()->m_AvatarSkeleton.Get() != nullptr)
        return animator;
    return nullptr;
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
    // "a/b/c" gives "c"; a path without a slash is returned whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

// Each SetParent takes the first child away, which is what ends the loop. The transform must
// therefore not be the root itself, since its children would stay where they are and the loop
// would not end.
void FlattenTransformHierarchy(Transform& transform, Transform& root)
{
    while (transform.GetChildCount() > 0)
    {
        Transform* child = transform.GetChild(0);
        child->SetParent(&root, Transform::kWorldPositionStays);
        FlattenTransformHierarchy(*child, root);
    }
}

void RemoveUnnecessaryTransforms(GameObject& gameObject, const std::vector<std::string>& exposed)
{
    Transform& top = *gameObject.GetTransformPtr();
    dynamic_array<Transform*> listed(kMemTempAlloc);
    CollectTransformsDepthFirst(top, listed);
    std::map<Transform*, bool> keep;
    // More than one component means the object carries something besides its transform, such as a
    // skin, and has to stay.
    for (Transform* transform : listed)
        keep[transform] = transform->GetGameObject().GetComponentCount() > 1;
    for (const std::string& path : exposed)
        if (Transform* named = top.FindByPath(path.c_str()))
            keep[named] = true;
    // Marks climb to the top so that a kept transform keeps its parents.
    for (size_t i = listed.size(); i-- > 0;)
    {
        Transform* parent = listed[i]->GetParent();
        // The parent of the top transform is not in the map, so the climb ends there. Walking the
        // depth-first list backwards meets children before parents, so one pass carries a mark all
        // the way up.
        const std::map<Transform*, bool>::iterator entry = keep.find(parent);
        if (keep[listed[i]] && entry != keep.end())
            entry->second = true;
    }
    // Backwards again, so children go before their parents and no listed pointer is used after its
    // object went with a parent. Nothing kept can sit below a removed transform, because marks
    // have climbed.
    for (size_t i = listed.size(); i-- > 0;)
        if (!keep[listed[i]])
            DestroyGameObjectHierarchy(listed[i]->GetGameObject());
}

bool OptimizeTransformHierarchy(GameObject& root, const std::vector<std::string>& exposed)
{
    Animator* animator = AnimatorWithAvatar(root);
    if (animator == nullptr || !animator->GetHasTransformHierarchy())
        return false;
    Transform* avatarRoot = animator->GetAvatarRoot();
    if (avatarRoot == nullptr)
        return false;
    // A skin stands where its root bone stood: the bone itself goes.
    std::vector<SkinnedMeshRenderer*> skins;
    // Skins are handled before the flattening and removal, while their root bones still exist to
    // give a position and rotation.
    CollectSkins(*avatarRoot, skins);
    for (SkinnedMeshRenderer* skin : skins)
    {
        if (Transform* rootBone = skin->GetRootBone().Resolve())
            skin->GetGameObject().GetTransformPtr()->SetPositionAndRotation(rootBone->GetPosition(),
                                                                            rootBone->GetRotation());
        // The bones may be destroyed below, so the skin lets go of them here.
        skin->SetRootBone(PPtr<Transform>());
        skin->SetBones({});
    }
    // The children are copied first because flattening adds new ones to the avatar root while it
    // runs.
    std::vector<Transform*> children;
    for (int i = 0; i < avatarRoot->GetChildCount(); ++i)
        children.push_back(avatarRoot->GetChild(i));
    for (Transform* child : children)
        FlattenTransformHierarchy(*child, *avatarRoot);
    // The exposed paths are looked up after the flattening, so they must match the flat layout.
    RemoveUnnecessaryTransforms(root, exposed);
    animator->SetHasTransformHierarchy(false);
    animator->Rebind();
    return true;
}

bool DeoptimizeTransformHierarchy(GameObject& root)
{
    Animator* animator = AnimatorWithAvatar(root);
    if (animator == nullptr || animator->GetHasTransformHierarchy())
        return false;
    Transform* avatarRoot = animator->GetAvatarRoot();
    if (avatarRoot == nullptr)
        return false;
    const Avatar& avatar = *animator->GetAvatar();
    const sarvel::AvatarConstant& constant = *avatar.GetAsset();
    const sarvel::Skeleton& skeleton = *constant.m_AvatarSkeleton.Get();
    // The avatar's default pose comes first; the skeleton's own pose is used only when there is
    // none.
    const sarvel::SkeletonPose* pose =
        !constant.m_DefaultPose.IsNull() ? constant.m_DefaultPose.Get() : constant.m_AvatarSkeletonPose.Get();
    Transform& rootTransform = *avatarRoot;

    // Maps each skeleton node to its transform. Node 0 is the avatar root, which is neither
    // renamed nor posed.
    std::vector<Transform*> nodes(skeleton.m_Count, nullptr);
    if (skeleton.m_Count > 0)
        nodes[0] = &rootTransform;
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
    {
        const int32_t parentIndex = skeleton.m_Node[i].m_ParentId;
        Transform* parent = parentIndex >= 0 && static_cast<uint32_t>(parentIndex) < i ? nodes[parentIndex] : nullptr;
        const Avatar::TOSMap::const_iterator path = avatar.GetTOS().find(skeleton.m_ID[i]);
        // A node without a parent transform or a known path keeps its null entry, so the nodes
        // below it are skipped too. Parents must come before children in the skeleton for this
        // single pass to work.
        if (parent == nullptr || path == avatar.GetTOS().end())
            continue;
        const std::string name = LastName(path->second);
        // A transform kept at optimisation waits under the root by its name.
        Transform* transform = parent->FindByPath(name.c_str());
        // For a node at "Hips/Spine", "Spine" is sought under Hips first, then directly under the
        // root, and if found there it is moved back under Hips. Reusing it keeps its components;
        // only a name found in neither place gets a new object.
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
            // Sets the local pose after parenting, since the values are relative to the parent.
            // Reused transforms are reset to it as well.
            transform->SetLocalTRS(ToVector3(x.t), ToQuaternion(x.q), ToVector3(x.s));
        }
        nodes[i] = transform;
    }

    // Skins come last because their bones are found by full path, which works only once the tree
    // stands.
    std::vector<SkinnedMeshRenderer*> skins;
    CollectSkins(rootTransform, skins);
    for (SkinnedMeshRenderer* skin : skins)
    {
        Mesh* mesh = skin->GetMesh();
        // A skin that already has bones keeps them.
        if (mesh == nullptr || !skin->GetBones().empty())
            continue;
        std::vector<PPtr<Transform>> bones;
        for (UInt32 hash : mesh->GetBoneNameHashes())
        {
            const Avatar::TOSMap::const_iterator path = avatar.GetTOS().find(hash);
            Transform* bone = path != avatar.GetTOS().end() ? rootTransform.FindByPath(path->second.c_str()) : nullptr;
            // A bone that is not found is still added, as null, so that the list keeps the order
            // and length of the mesh's bone hashes.
            bones.push_back(PPtr<Transform>(bone));
        }
        skin->SetBones(bones);
        const Avatar::TOSMap::const_iterator rootPath = avatar.GetTOS().find(mesh->GetRootBoneNameHash());
        // A hash of 0 means that the mesh names no root bone, and the skin's root bone is left as
        // it is.
        if (mesh->GetRootBoneNameHash() != 0 && rootPath != avatar.GetTOS().end())
            skin->SetRootBone(PPtr<Transform>(rootTransform.FindByPath(rootPath->second.c_str())));
    }
    animator->SetHasTransformHierarchy(true);
    animator->Rebind();
    return true;
}
