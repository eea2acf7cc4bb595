using System;
using System.Collections.Generic;
using Sinew;
using VeltoEngine;

/// Mirrors bones of a skeleton as game objects under a root: rig bones that
/// follow their bone, or drive it toward their transform. Driving happens
/// after the animation is applied and before world transforms are composed;
/// rig constraints run after world transforms.
public class SkeletonRig : MonoBehaviour
{
    public const string RootName = "SkeletonRig Root";
    public const string SubmeshName = "Submesh ";

    public Transform boneRoot;
    public SkeletonRenderer skeletonRenderer;
    public SkeletonAnimation skeletonAnimation;
    [NonSerialized] public List<SkeletonRigBone> rigBones = new List<SkeletonRigBone>();
    [NonSerialized] public List<SkeletonRigConstraint> rigConstraints = new List<SkeletonRigConstraint>();
    public event Action RigReset;
    bool hasDriveBones, hasConstraintTargets, needsCollect;

    void OnEnable()
    {
        if (skeletonRenderer == null) skeletonRenderer = GetComponent<SkeletonRenderer>();
        if (skeletonAnimation == null) skeletonAnimation = GetComponent<SkeletonAnimation>();
        skeletonRenderer.Initialized -= OnRendererInitialized;
        skeletonRenderer.Initialized += OnRendererInitialized;
        if (skeletonAnimation != null)
        {
            skeletonAnimation.PoseApplied -= OnPoseApplied;
            skeletonAnimation.PoseApplied += OnPoseApplied;
        }
        CollectBones();
    }

    void OnDisable()
    {
        if (skeletonRenderer != null) skeletonRenderer.Initialized -= OnRendererInitialized;
        if (skeletonAnimation != null)
        {
            skeletonAnimation.PoseApplied -= OnPoseApplied;
            skeletonAnimation.WorldUpdated -= OnWorldUpdated;
            skeletonAnimation.UpdateDone -= OnUpdateDone;
        }
    }

    void OnRendererInitialized(SkeletonRenderer renderer)
    {
        if (RigReset != null) RigReset();
        CollectBones();
    }

    public void RegisterBone(SkeletonRigBone bone)
    {
        if (rigBones.Contains(bone)) return;
        rigBones.Add(bone);
        needsCollect = true;
    }

    public void UnregisterBone(SkeletonRigBone bone) { rigBones.Remove(bone); }

    public void RegisterConstraint(SkeletonRigConstraint constraint)
    {
        if (rigConstraints.Contains(constraint)) return;
        rigConstraints.Add(constraint);
        needsCollect = true;
    }

    public void UnregisterConstraint(SkeletonRigConstraint constraint) { rigConstraints.Remove(constraint); }

    void Update()
    {
        if (boneRoot == null || skeletonRenderer == null || skeletonRenderer.skeleton == null) return;
        Skeleton skeleton = skeletonRenderer.skeleton;
        boneRoot.localScale = new Vector3(skeleton.flipX ? -1 : 1, skeleton.flipY ? -1 : 1, 1);
    }

    /// Wires the world-updated and update-done handlers once driving bones
    /// or constraint targets exist; a rig bone without its bone yet stops the
    /// collection, which a later update retries.
    public void CollectBones()
    {
        if (skeletonRenderer == null || skeletonRenderer.skeleton == null) return;
        if (boneRoot == null)
        {
            rigBones.Clear();
            rigConstraints.Clear();
            return;
        }
        List<IkConstraint> constraints = skeletonRenderer.skeleton.ikConstraints;
        for (int i = 0; i < rigBones.Count; i++)
        {
            SkeletonRigBone rigBone = rigBones[i];
            if (rigBone.bone == null) return;
            if (rigBone.mode == SkeletonRigBoneMode.DriveBone) hasDriveBones = true;
            for (int c = 0; c < constraints.Count; c++)
                if (constraints[c].data.target.name == rigBone.bone.data.name) hasConstraintTargets = true;
        }
        if (rigConstraints.Count > 0) hasConstraintTargets = true;
        if (skeletonAnimation != null)
        {
            skeletonAnimation.WorldUpdated -= OnWorldUpdated;
            skeletonAnimation.UpdateDone -= OnUpdateDone;
            if (hasDriveBones || hasConstraintTargets) skeletonAnimation.WorldUpdated += OnWorldUpdated;
            if (hasConstraintTargets) skeletonAnimation.UpdateDone += OnUpdateDone;
        }
        needsCollect = false;
    }

    void OnPoseApplied(SkeletonAnimation animation)
    {
        if (needsCollect) CollectBones();
        for (int i = 0; i < rigBones.Count; i++) rigBones[i].driveDone = false;
        UpdateAllBones();
    }

    void OnWorldUpdated(SkeletonAnimation animation)
    {
        UpdateAllBones();
        for (int i = 0; i < rigConstraints.Count; i++) rigConstraints[i].UpdateConstraint();
    }

    void OnUpdateDone(SkeletonAnimation animation)
    {
        UpdateAllBones();
    }

    public void UpdateAllBones()
    {
        if (boneRoot == null) CollectBones();
        for (int i = 0; i < rigBones.Count; i++) rigBones[i].UpdateBone();
    }

    public Transform SpawnRoot()
    {
        if (boneRoot != null) return boneRoot;
        GameObject root = new GameObject(RootName);
        Transform t = root.transform;
        t.parent = transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;
        boneRoot = t;
        return t;
    }

    public GameObject SpawnRoot(SkeletonRigBoneMode mode, bool pos, bool rot, bool sca)
    {
        SpawnRoot();
        GameObject go = SpawnBone(skeletonRenderer.skeleton.RootBone, boneRoot, mode, pos, rot, sca);
        CollectBones();
        return go;
    }

    public GameObject SpawnHierarchy(SkeletonRigBoneMode mode, bool pos, bool rot, bool sca)
    {
        SpawnRoot();
        GameObject go = SpawnBoneRecursively(skeletonRenderer.skeleton.RootBone, boneRoot, mode, pos, rot, sca);
        CollectBones();
        return go;
    }

    public GameObject SpawnBoneRecursively(Bone bone, Transform parent, SkeletonRigBoneMode mode, bool pos, bool rot, bool sca)
    {
        GameObject go = SpawnBone(bone, parent, mode, pos, rot, sca);
        for (int i = 0; i < bone.children.Count; i++)
            SpawnBoneRecursively(bone.children[i], go.transform, mode, pos, rot, sca);
        return go;
    }

    /// A driving bone's object starts at the bone's local pose; its z scale
    /// is 1 (a zero z scale would make the transform singular).
    public GameObject SpawnBone(Bone bone, Transform parent, SkeletonRigBoneMode mode, bool pos, bool rot, bool sca)
    {
        GameObject go = new GameObject(bone.data.name);
        go.transform.parent = parent;
        SkeletonRigBone rigBone = (SkeletonRigBone)go.AddComponent(typeof(SkeletonRigBone));
        rigBone.rig = this;
        rigBone.position = pos;
        rigBone.rotation = rot;
        rigBone.scale = sca;
        rigBone.mode = mode;
        rigBone.Initialize();
        rigBone.bone = bone;
        rigBone.boneName = bone.data.name;
        rigBone.valid = true;
        if (mode == SkeletonRigBoneMode.DriveBone)
        {
            Transform t = go.transform;
            if (rot) t.localRotation = Quaternion.Euler(0, 0, bone.rotationIK);
            if (pos) t.localPosition = new Vector3(bone.x, bone.y, 0);
            t.localScale = new Vector3(bone.scaleX, bone.scaleY, 1);
        }
        return go;
    }

    public void SpawnSubmeshRenderers(bool disablePrimary)
    {
        Mesh mesh = GetComponent<MeshFilter>().sharedMesh;
        int count = mesh == null ? 0 : mesh.subMeshCount;
        for (int i = 0; i < count; i++)
        {
            GameObject go = new GameObject(SubmeshName + i);
            Transform t = go.transform;
            t.parent = transform;
            t.localPosition = Vector3.zero;
            t.localRotation = Quaternion.identity;
            t.localScale = Vector3.one;
            go.AddComponent(typeof(MeshFilter));
            go.AddComponent(typeof(MeshRenderer));
            SkeletonRigSubmeshRenderer submesh = (SkeletonRigSubmeshRenderer)go.AddComponent(typeof(SkeletonRigSubmeshRenderer));
            submesh.sortingOrder = i * 10;
            submesh.submeshIndex = i;
            submesh.Initialize(renderer);
            submesh.Update();
        }
        if (disablePrimary) renderer.enabled = false;
    }

    public static T GetInParent<T>(Transform origin) where T : Component
    {
        for (Transform t = origin; t != null; t = t.parent)
        {
            T found = t.GetComponent<T>();
            if (found != null) return found;
        }
        return null;
    }
}
