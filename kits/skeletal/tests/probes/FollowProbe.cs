using System.Globalization;
using Sinew;
using VeltoEngine;

/// The follow scene: bone followers inside and outside a rider scaled by 2,
/// the skeleton flipped on x, and a rig spawned over the rider whose drive
/// bones pull their bones. The pose is held still (time scale 0) so that
/// what a follower shows does not depend on the order of components within
/// a pass. Logs, prefixed "sinew": "follow FRAME" lines of the bone and the
/// followers, the rig's results, and "ground" with the constrained
/// object's and its bone's heights over a box whose top is at y 2 ("ground3d"
/// over a 3D box), and "shadow" with the backpack's start height, its pose
/// and the physics shadow copy's.
public class FollowProbe : MonoBehaviour
{
    SkeletonAnimation rider;
    BoneFollower inside, outside, missing;
    int frame;

    static string F(float v) { return v.ToString("R", CultureInfo.InvariantCulture); }

    static void Line(string text) { Debug.Log("sinew " + text); }

    BoneFollower Follower(string name, Transform parent, string boneName)
    {
        GameObject go = new GameObject(name);
        if (parent != null) go.transform.parent = parent;
        BoneFollower follower = (BoneFollower)go.AddComponent(typeof(BoneFollower));
        follower.boneName = boneName;
        follower.skeletonRenderer = rider;
        return follower;
    }

    void Start()
    {
        rider = (SkeletonAnimation)FindObjectOfType(typeof(SkeletonAnimation));
        rider.timeScale = 0;
        inside = Follower("inside", rider.transform, "head");
        outside = Follower("outside", null, "head");
        missing = Follower("missing", null, "nosuch");
        // A box whose top is at y 2, under the rider at y 0.5.
        GameObject ground = new GameObject("ground");
        ground.transform.position = new Vector3(1, 1.5f, 0);
        ((BoxCollider2D)ground.AddComponent(typeof(BoxCollider2D))).size = new Vector2(10, 1);
        ground2D = ground;
        GameObject box = new GameObject("ground3d");
        box.transform.position = new Vector3(1, 1.5f, 0);
        ((BoxCollider)box.AddComponent(typeof(BoxCollider))).size = new Vector3(10, 1, 1);
    }

    GameObject ground2D;

    void Update()
    {
        frame++;
        if (frame == 10 || frame == 16) LogFollowers();
        if (frame == 12) rider.skeleton.flipX = true;
        if (frame == 20) Rig();
        if (frame == 24) Ground();
        if (frame == 30) LogGround("ground");
        if (frame == 31) Ground3D();
        if (frame == 40) LogGround("ground3d");
        if (frame == 41) Shadow();
        if (frame == 55) StopShadow();
        if (frame == 60) LogShadow();
    }

    Transform shadowed;
    float shadowedStartY;

    /// A falling body on the backpack's rig bone, simulated in the shadow
    /// copy of the rig; the source's backpack takes the copy's local pose.
    void Shadow()
    {
        Transform boneRoot = rider.transform.Find(SkeletonRig.RootName);
        ((Rigidbody)boneRoot.gameObject.AddComponent(typeof(Rigidbody))).isKinematic = true;
        shadowed = boneRoot.Find("root/hip/torso/chest/backpack");
        shadowed.gameObject.AddComponent(typeof(Rigidbody));
        shadowedStartY = shadowed.localPosition.y;
        boneRoot.gameObject.AddComponent(typeof(SkeletonRigPhysicsShadow));
    }

    Transform Copy()
    {
        return rider.transform.Find(SkeletonRig.RootName + "(Clone)/root/hip/torso/chest/backpack");
    }

    /// The copy's body stopped, so the pose the source takes holds still.
    void StopShadow()
    {
        Transform copy = Copy();
        if (copy != null && copy.GetComponent<Rigidbody>() != null) copy.GetComponent<Rigidbody>().isKinematic = true;
    }

    void LogShadow()
    {
        Transform copy = Copy();
        Line("shadow " + (copy != null) + " " + F(shadowedStartY) + " " + F(shadowed.localPosition.x) + " "
            + F(shadowed.localPosition.y) + " " + (copy != null ? F(copy.localPosition.x) + " " + F(copy.localPosition.y) : "none")
            + " " + (shadowed.GetComponent<Rigidbody>() == null));
    }

    /// The same over a 3D box: the 2D box moved away, the root put back.
    void Ground3D()
    {
        ground2D.transform.position = new Vector3(100, 100, 0);
        Vector3 p = ground.transform.position;
        ground.transform.position = new Vector3(p.x, 0.5f, p.z);
        ground.use2D = false;
    }

    SkeletonRigGroundConstraint ground;

    /// The rig's root bone held 0.1 above the box by a 2D ground cast.
    void Ground()
    {
        Transform root = rider.transform.Find(SkeletonRig.RootName + "/root");
        ground = (SkeletonRigGroundConstraint)root.gameObject.AddComponent(typeof(SkeletonRigGroundConstraint));
        ground.use2D = true;
        ground.groundMask = -1;
        ground.groundOffset = 0.1f;
        ground.castDistance = 10;
        ground.adjustSpeed = 1000;
    }

    void LogGround(string what)
    {
        Bone bone = rider.skeleton.FindBone("root");
        Vector3 world = rider.transform.TransformPoint(new Vector3(bone.worldX, bone.worldY, 0));
        Line(what + " " + F(ground.transform.position.y) + " " + F(world.y));
    }

    void LogFollowers()
    {
        Bone head = rider.skeleton.FindBone("head");
        Transform r = rider.transform;
        Line("follow " + frame + " " + F(head.worldX) + " " + F(head.worldY) + " " + F(head.worldRotation)
            + " " + (rider.skeleton.flipX ? "flipped" : "plain")
            + " inside " + F(inside.transform.localPosition.x) + " " + F(inside.transform.localPosition.y)
            + " " + F(inside.transform.localRotation.eulerAngles.z)
            + " outside " + F(outside.transform.position.x) + " " + F(outside.transform.position.y)
            + " " + F(outside.transform.rotation.eulerAngles.z)
            + " rider " + F(r.position.x) + " " + F(r.position.y) + " " + F(r.lossyScale.x) + " " + F(r.lossyScale.y));
    }

    void Rig()
    {
        rider.skeleton.flipX = false;
        SkeletonRig rig = (SkeletonRig)rider.gameObject.AddComponent(typeof(SkeletonRig));
        GameObject root = rig.SpawnHierarchy(SkeletonRigBoneMode.DriveBone, true, true, false);
        Transform chest = rider.transform.Find(SkeletonRig.RootName + "/root/hip/torso/chest");
        Line("rig hierarchy " + root.name + " " + (chest != null && chest.GetComponent<SkeletonRigBone>() != null) + " "
            + rig.boneRoot.parent.name);

        Transform backpack = chest.Find("backpack");
        SkeletonRigBone rigBone = backpack.GetComponent<SkeletonRigBone>();
        Bone bone = rigBone.bone;
        float x0 = bone.x;
        rigBone.driveWeight = 0.5f;
        backpack.localPosition = new Vector3(x0 + 10, backpack.localPosition.y, 0);
        rider.Update(0);
        float half = bone.x;

        // Half way from 350 to 20 the short way round is 365, kept as 5.
        bone.rotation = 350;
        backpack.localRotation = Quaternion.Euler(0, 0, 20);
        rider.Update(0);
        float halfTurn = bone.rotation;

        // At full weight 350 turns on to 370, kept as 10.
        rigBone.driveWeight = 1;
        bone.rotation = 350;
        backpack.localRotation = Quaternion.Euler(0, 0, 10);
        rider.Update(0);
        Line("rig drive " + F(x0) + " " + F(half) + " " + F(halfTurn) + " " + F(bone.rotation));
    }
}
