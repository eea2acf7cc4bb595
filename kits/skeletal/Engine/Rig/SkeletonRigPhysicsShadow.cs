using System.Collections.Generic;
using VeltoEngine;

/// Lets rigid bodies pose a rig: at start the rig's hierarchy is copied,
/// the copy keeps the physics and the source loses its own, and every fixed
/// step the copy's root follows the source while the source's rig bones take
/// the simulated local pose of the matching physical bones of the copy.
/// It sits on the rig's bone root, so the copy draws nothing.
public class SkeletonRigPhysicsShadow : MonoBehaviour
{
    Dictionary<Transform, Transform> shadowTable;
    GameObject shadowRoot;
    public bool hideShadow = true;

    void Start()
    {
        shadowRoot = (GameObject)Instantiate(gameObject);
        if (hideShadow) shadowRoot.hideFlags = HideFlags.HideInHierarchy;
        Transform shadow = shadowRoot.transform;
        shadow.parent = transform.root;
        shadowTable = new Dictionary<Transform, Transform>();
        // The copy must not start a shadow of its own.
        Destroy(shadowRoot.GetComponent<SkeletonRigPhysicsShadow>());
        shadow.position = transform.position;
        shadow.rotation = transform.rotation;
        shadow.localScale = Vector3.one;

        // The source is moved by the copy only: no physics of its own.
        Component[] joints = GetComponentsInChildren(typeof(Joint), true);
        for (int i = 0; i < joints.Length; i++) Destroy(joints[i]);
        Component[] bodies = GetComponentsInChildren(typeof(Rigidbody), true);
        for (int i = 0; i < bodies.Length; i++) Destroy(bodies[i]);
        Component[] colliders = GetComponentsInChildren(typeof(Collider), true);
        for (int i = 0; i < colliders.Length; i++) Destroy(colliders[i]);

        Component[] shadowBones = shadowRoot.GetComponentsInChildren(typeof(SkeletonRigBone), true);
        Component[] bones = GetComponentsInChildren(typeof(SkeletonRigBone), true);
        for (int i = 0; i < bones.Length; i++)
        {
            SkeletonRigBone b = (SkeletonRigBone)bones[i];
            if (b.gameObject == gameObject) continue;
            for (int s = 0; s < shadowBones.Length; s++)
            {
                SkeletonRigBone sb = (SkeletonRigBone)shadowBones[s];
                if (sb.GetComponent<Rigidbody>() != null && string.Equals(sb.boneName, b.boneName, System.StringComparison.Ordinal))
                {
                    shadowTable[sb.transform] = b.transform;
                    break;
                }
            }
        }
        for (int s = 0; s < shadowBones.Length; s++) Destroy(shadowBones[s]);
        // The copy is posed by physics alone.
        Component[] shadowConstraints = shadowRoot.GetComponentsInChildren(typeof(SkeletonRigConstraint), true);
        for (int s = 0; s < shadowConstraints.Length; s++) Destroy(shadowConstraints[s]);
    }

    void FixedUpdate()
    {
        Rigidbody body = shadowRoot.GetComponent<Rigidbody>();
        body.MovePosition(transform.position);
        body.MoveRotation(transform.rotation);
        foreach (KeyValuePair<Transform, Transform> pair in shadowTable)
        {
            pair.Value.localPosition = pair.Key.localPosition;
            pair.Value.localRotation = pair.Key.localRotation;
        }
    }
}
