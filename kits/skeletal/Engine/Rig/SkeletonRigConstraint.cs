using VeltoEngine;

/// A rig component that adjusts transforms after world transforms are
/// composed; the rig runs it from its world-updated handler.
public abstract class SkeletonRigConstraint : MonoBehaviour
{
    protected SkeletonRigBone rigBone;
    protected SkeletonRig rig;

    public abstract void UpdateConstraint();

    protected virtual void OnDisable()
    {
        if (rig != null) rig.UnregisterConstraint(this);
    }

    protected virtual void OnEnable()
    {
        rigBone = GetComponent<SkeletonRigBone>();
        rig = SkeletonRig.GetInParent<SkeletonRig>(transform);
        // Outside any rig (the physics shadow's copy, before it is parented)
        // a constraint runs nowhere.
        if (rig != null) rig.RegisterConstraint(this);
    }
}
