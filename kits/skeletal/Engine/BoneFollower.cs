using System;
using Sinew;
using VeltoEngine;

/// Makes its game object follow one bone of a skeleton renderer: position
/// and, by default, rotation, every late update.
public class BoneFollower : MonoBehaviour
{
    [SerializeField] SkeletonRenderer m_SkeletonRenderer;
    [NonSerialized] public Bone bone;
    public string boneName;
    public bool followSkeletonZ = true;
    public bool followRotation = true;
    public bool initializeOnAwake = true;

    Transform cachedTransform;
    Transform skeletonTransform;
    bool valid;
    // The name whose absence was last reported, so a missing bone logs once
    // per initialisation rather than every frame.
    string reportedMissing;

    public SkeletonRenderer skeletonRenderer
    {
        get { return m_SkeletonRenderer; }
        set
        {
            m_SkeletonRenderer = value;
            Initialize();
        }
    }

    void Awake()
    {
        if (initializeOnAwake) Initialize();
    }

    public void Initialize()
    {
        bone = null;
        reportedMissing = null;
        cachedTransform = transform;
        valid = m_SkeletonRenderer != null && m_SkeletonRenderer.valid;
        if (!valid) return;
        skeletonTransform = m_SkeletonRenderer.transform;
        m_SkeletonRenderer.Initialized -= OnRendererInitialized;
        m_SkeletonRenderer.Initialized += OnRendererInitialized;
        if (Application.isEditor) FollowBone();
    }

    void OnRendererInitialized(SkeletonRenderer renderer)
    {
        Initialize();
    }

    void OnDestroy()
    {
        if (m_SkeletonRenderer != null) m_SkeletonRenderer.Initialized -= OnRendererInitialized;
    }

    void LateUpdate()
    {
        FollowBone();
    }

    public void FollowBone()
    {
        if (!valid)
        {
            Initialize();
            return;
        }
        if (bone == null)
        {
            if (string.IsNullOrEmpty(boneName)) return;
            bone = m_SkeletonRenderer.skeleton.FindBone(boneName);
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
        Skeleton skeleton = m_SkeletonRenderer.skeleton;
        float flip = skeleton.flipX != skeleton.flipY ? -1 : 1;
        if (cachedTransform.parent == skeletonTransform)
        {
            Vector3 local = cachedTransform.localPosition;
            cachedTransform.localPosition = new Vector3(bone.worldX, bone.worldY, followSkeletonZ ? 0 : local.z);
            if (followRotation)
            {
                Vector3 e = cachedTransform.localRotation.eulerAngles;
                cachedTransform.localRotation = Quaternion.Euler(e.x, e.y, bone.worldRotation * flip);
            }
        }
        else
        {
            Vector3 p = skeletonTransform.TransformPoint(new Vector3(bone.worldX, bone.worldY, 0));
            if (!followSkeletonZ) p.z = cachedTransform.position.z;
            cachedTransform.position = p;
            if (followRotation)
            {
                Vector3 e = skeletonTransform.rotation.eulerAngles;
                cachedTransform.rotation = Quaternion.Euler(e.x, e.y, e.z + bone.worldRotation * flip);
            }
        }
    }
}
