using System;
using Sinew;
using VeltoEngine;

/// One bone of a rig: follows its bone (the transform copies the bone's
/// local pose) or drives it (the bone's pose is pulled toward the transform
/// by driveWeight, once per skeleton update).
public class SkeletonRigBone : MonoBehaviour
{
    public const string NonUniformScaleIcon = "SkeletonRig/NonUniformScale";

    [NonSerialized] public SkeletonRig rig;
    [NonSerialized] public Bone bone;
    public string boneName;
    public Transform parentReference;
    Transform cachedTransform, skeletonTransform;
    [NonSerialized] public bool valid;
    public SkeletonRigBoneMode mode;
    public bool position, rotation, scale, flip;
    [NonSerialized] public bool flipX;
    public float driveWeight = 1;
    [NonSerialized] public bool driveDone;
    bool m_NonUniformScale;
    // The name whose absence was last reported: logged once per initialisation.
    string reportedMissing;

    public bool nonUniformScale { get { return m_NonUniformScale; } }

    void OnEnable()
    {
        rig = SkeletonRig.GetInParent<SkeletonRig>(transform);
        if (rig == null) return;
        rig.RegisterBone(this);
        rig.RigReset += OnRigReset;
    }

    void OnDisable()
    {
        if (rig == null) return;
        rig.RigReset -= OnRigReset;
        rig.UnregisterBone(this);
    }

    void OnRigReset() { Initialize(); }

    public void Initialize()
    {
        bone = null;
        reportedMissing = null;
        cachedTransform = transform;
        valid = rig != null && rig.skeletonRenderer != null && rig.skeletonRenderer.valid;
        if (!valid) return;
        skeletonTransform = rig.transform;
        rig.RigReset -= OnRigReset;
        rig.RigReset += OnRigReset;
        UpdateBone();
    }

    public void UpdateBone()
    {
        if (!valid)
        {
            Initialize();
            return;
        }
        Skeleton skeleton = rig.skeletonRenderer.skeleton;
        if (bone == null)
        {
            if (string.IsNullOrEmpty(boneName)) return;
            bone = skeleton.FindBone(boneName);
            if (bone == null)
            {
                if (reportedMissing != boneName)
                {
                    Debug.LogError("Bone not found: " + boneName, this);
                    reportedMissing = boneName;
                }
                return;
            }
        }
        float skeletonFlip = skeleton.flipX != skeleton.flipY ? -1 : 1;
        float flipCompensation = 0;
        if (flip && (flipX || flipX != bone.flipX) && bone.parent != null)
            flipCompensation = bone.parent.worldRotation * -2;

        if (mode == SkeletonRigBoneMode.FollowBone)
        {
            if (flip) flipX = bone.flipX;
            if (position) cachedTransform.localPosition = new Vector3(bone.x, bone.y, 0);
            if (rotation)
            {
                if (bone.data.inheritRotation)
                    cachedTransform.localRotation = bone.flipX
                        ? Quaternion.Euler(0, 180, bone.rotationIK - flipCompensation)
                        : Quaternion.Euler(0, 0, bone.rotationIK);
                else
                {
                    Vector3 e = skeletonTransform.rotation.eulerAngles;
                    cachedTransform.rotation = Quaternion.Euler(e.x, e.y, e.z + bone.worldRotation * skeletonFlip);
                }
            }
            if (scale)
            {
                cachedTransform.localScale = new Vector3(bone.scaleX, bone.scaleY, 1);
                m_NonUniformScale = bone.scaleX != bone.scaleY;
            }
            return;
        }
        if (driveDone) return;
        Vector3 target;
        float targetAngle;
        if (parentReference == null)
        {
            target = cachedTransform.localPosition;
            targetAngle = cachedTransform.localRotation.eulerAngles.z;
        }
        else
        {
            target = parentReference.InverseTransformPoint(cachedTransform.position);
            targetAngle = Quaternion.LookRotation(flipX ? Vector3.forward * -1 : Vector3.forward,
                parentReference.InverseTransformDirection(cachedTransform.up)).eulerAngles.z;
        }
        if (position)
        {
            bone.x = Mathf.Lerp(bone.x, target.x, driveWeight);
            bone.y = Mathf.Lerp(bone.y, target.y, driveWeight);
        }
        if (rotation)
        {
            float angle = Mathf.LerpAngle(bone.rotation, targetAngle, driveWeight) + flipCompensation;
            if (flip && !flipX && bone.flipX) angle -= flipCompensation;
            if (angle >= 360) angle -= 360;
            else if (angle <= -360) angle += 360;
            bone.rotation = angle;
        }
        if (scale)
        {
            Vector3 localScale = cachedTransform.localScale;
            bone.scaleX = Mathf.Lerp(bone.scaleX, localScale.x, driveWeight);
            bone.scaleY = Mathf.Lerp(bone.scaleY, localScale.y, driveWeight);
            m_NonUniformScale = bone.scaleX != bone.scaleY;
        }
        if (flip) bone.flipX = flipX;
        driveDone = true;
    }

    public void SetFlipX(bool state)
    {
        if (state != flipX)
        {
            flipX = state;
            float y = Mathf.Abs(cachedTransform.localRotation.eulerAngles.y);
            if ((state && y > 90) || (!state && y < 90))
            {
                if (rig.skeletonAnimation != null) rig.skeletonAnimation.LateUpdate();
                return;
            }
        }
        bone.flipX = state;
        cachedTransform.RotateAround(cachedTransform.position, skeletonTransform.up, 180);
        Vector3 e = cachedTransform.localRotation.eulerAngles;
        cachedTransform.localRotation = Quaternion.Euler(0, bone.flipX ? 180 : 0, e.z);
    }

    void OnDrawGizmos()
    {
        if (Application.isEditor && m_NonUniformScale)
            Gizmos.DrawIcon(transform.position + new Vector3(0, 0.128f, 0), NonUniformScaleIcon, true);
    }
}
