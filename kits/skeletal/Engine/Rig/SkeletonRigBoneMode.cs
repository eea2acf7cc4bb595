public enum SkeletonRigBoneMode
{
    FollowBone = 0,
    DriveBone = 1
}
