/*
 * Walks an avatar's constant field by field, with one body per record for both directions, so
 * reading and writing cannot drift apart. AvatarConstant is the root: its pointers lead to
 * Skeleton, SkeletonPose and Human, and those to Node, Axes, Hand, Handle and Collider. Plain
 * values go straight to the transfer, while pointers, counted arrays and fixed arrays go through
 * the helpers shared with the muscle clips. The order of the calls is the stored layout, so
 * moving, adding or dropping one changes the format.
 */
#pragma once
// The serialized form of an avatar's constant: the skeleton, its poses, the
// human description and the root-motion chain, each record a field list in
// stream order. Reading creates every pointed-to record and array from the
// allocator the transfer carries as its user data (the avatar's arena).

#include "Runtime/animation/clips/MuscleClipTransfer.h"
#include "Runtime/animation/sarvel/avatar/Avatar.h"

namespace avatarimage
{
/// The skeleton's node and ID arrays share one count in memory; the stream
/// stores each with its own. Counts that disagree leave the skeleton without
/// IDs, which the image check then rejects.
template <class TransferFunction>
void TransferSkeletonArrays(sarvel::Skeleton& skeleton, TransferFunction& transfer)
{
    // Two locals stand in for the one shared count. Passing m_Count to both calls would let the
    // second array's stored count overwrite the first on reading; on writing both start equal, so
    // the same number is stored twice.
    uint32_t nodeCount = skeleton.m_Count;
    uint32_t idCount = skeleton.m_Count;
    muscleclip::TransferBlobArray(nodeCount, skeleton.m_Node, "m_Node", transfer);
    muscleclip::TransferBlobArray(idCount, skeleton.m_ID, "m_ID", transfer);
    if constexpr (TransferFunction::IsReading())
    {
        // Done only on reading, so writing leaves the skeleton untouched. The node count wins.
        skeleton.m_Count = nodeCount;
        // With 5 nodes but 4 IDs, m_Count becomes 5 and an ID lookup at index 4 would run past the
        // array, so the IDs are dropped instead.
        if (idCount != nodeCount)
            skeleton.m_ID.Set(nullptr);
    }
}
} // namespace avatarimage

// Both links are stored by value, not as pointers, so a node array needs no further allocation for
// its elements.
VELTO_BLOB_RECORD_TRAITS(sarvel::Node, "Node")
{
    transfer.Transfer(data.m_ParentId, "m_ParentId");
    transfer.Transfer(data.m_AxesId, "m_AxesId");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::Limit, "Limit")
{
    transfer.Transfer(data.m_Min, "m_Min");
    transfer.Transfer(data.m_Max, "m_Max");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::Axes, "Axes")
{
    transfer.Transfer(data.m_PreQ, "m_PreQ");
    transfer.Transfer(data.m_PostQ, "m_PostQ");
    transfer.Transfer(data.m_Sgn, "m_Sgn");
    // A nested record, written in place through its own field list. A change to Limit therefore
    // also changes the layout of each Axes, and of each Skeleton that holds them.
    transfer.Transfer(data.m_Limit, "m_Limit");
    transfer.Transfer(data.m_Length, "m_Length");
    transfer.Transfer(data.m_Type, "m_Type");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::Skeleton, "Skeleton")
{
    avatarimage::TransferSkeletonArrays(data, transfer);
    // The axes have a count of their own, independent of the node count, so they need no
    // reconciling like the node and ID arrays.
    muscleclip::TransferBlobArray(data.m_AxesCount, data.m_AxesArray, "m_AxesArray", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::SkeletonPose, "SkeletonPose")
{
    // The pose stores its own length rather than borrowing that of the skeleton it goes with.
    muscleclip::TransferBlobArray(data.m_Count, data.m_X, "m_X", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::Hand, "Hand")
{
    // The length is part of the member's type, so no count member is passed, unlike the counted
    // arrays. Resizing the array changes the format.
    muscleclip::TransferStaticArray(data.m_HandBoneIndex, "m_HandBoneIndex", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::Handle, "Handle")
{
    transfer.Transfer(data.m_X, "m_X");
    transfer.Transfer(data.m_ParentHumanIndex, "m_ParentHumanIndex");
    transfer.Transfer(data.m_ID, "m_ID");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::Collider, "Collider")
{
    transfer.Transfer(data.m_X, "m_X");
    transfer.Transfer(data.m_Type, "m_Type");
    transfer.Transfer(data.m_XMotionType, "m_XMotionType");
    transfer.Transfer(data.m_YMotionType, "m_YMotionType");
    transfer.Transfer(data.m_ZMotionType, "m_ZMotionType");
    transfer.Transfer(data.m_MinLimitX, "m_MinLimitX");
    transfer.Transfer(data.m_MaxLimitX, "m_MaxLimitX");
    transfer.Transfer(data.m_MaxLimitY, "m_MaxLimitY");
    transfer.Transfer(data.m_MaxLimitZ, "m_MaxLimitZ");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::Human, "Human")
{
    transfer.Transfer(data.m_RootX, "m_RootX");
    muscleclip::TransferOffsetPtr(data.m_Skeleton, "m_Skeleton", transfer);
    muscleclip::TransferOffsetPtr(data.m_SkeletonPose, "m_SkeletonPose", transfer);
    muscleclip::TransferOffsetPtr(data.m_LeftHand, "m_LeftHand", transfer);
    muscleclip::TransferOffsetPtr(data.m_RightHand, "m_RightHand", transfer);
    muscleclip::TransferBlobArray(data.m_HandlesCount, data.m_Handles, "m_Handles", transfer);
    muscleclip::TransferBlobArray(data.m_ColliderCount, data.m_ColliderArray, "m_ColliderArray", transfer);
    muscleclip::TransferStaticArray(data.m_HumanBoneIndex, "m_HumanBoneIndex", transfer);
    muscleclip::TransferStaticArray(data.m_HumanBoneMass, "m_HumanBoneMass", transfer);
    muscleclip::TransferStaticArray(data.m_ColliderIndex, "m_ColliderIndex", transfer);
    transfer.Transfer(data.m_Scale, "m_Scale");
    transfer.Transfer(data.m_ArmTwist, "m_ArmTwist");
    transfer.Transfer(data.m_ForeArmTwist, "m_ForeArmTwist");
    transfer.Transfer(data.m_UpperLegTwist, "m_UpperLegTwist");
    transfer.Transfer(data.m_LegTwist, "m_LegTwist");
    transfer.Transfer(data.m_ArmStretch, "m_ArmStretch");
    transfer.Transfer(data.m_LegStretch, "m_LegStretch");
    transfer.Transfer(data.m_FeetSpacing, "m_FeetSpacing");
    // These flags are stored besides the two hand pointers above, and neither is derived from the
    // other here.
    transfer.Transfer(data.m_HasLeftHand, "m_HasLeftHand");
    transfer.Transfer(data.m_HasRightHand, "m_HasRightHand");
    // Pads after the flags so that whatever follows the record starts on an aligned position.
    transfer.Align();
}

VELTO_BLOB_RECORD_TRAITS(sarvel::AvatarConstant, "AvatarConstant")
{
    muscleclip::TransferOffsetPtr(data.m_AvatarSkeleton, "m_AvatarSkeleton", transfer);
    muscleclip::TransferOffsetPtr(data.m_AvatarSkeletonPose, "m_AvatarSkeletonPose", transfer);
    muscleclip::TransferOffsetPtr(data.m_DefaultPose, "m_DefaultPose", transfer);
    muscleclip::TransferBlobArray(data.m_SkeletonNameIDCount, data.m_SkeletonNameIDArray, "m_SkeletonNameIDArray",
                                  transfer);
    // The human part and the root-motion part below are both transferred unconditionally, so a
    // generic and a humanoid avatar share one field order.
    muscleclip::TransferOffsetPtr(data.m_Human, "m_Human", transfer);
    muscleclip::TransferBlobArray(data.m_HumanSkeletonIndexCount, data.m_HumanSkeletonIndexArray,
                                  "m_HumanSkeletonIndexArray", transfer);
    // The forward and reverse tables carry separate counts, so their lengths may differ.
    muscleclip::TransferBlobArray(data.m_HumanSkeletonReverseIndexCount, data.m_HumanSkeletonReverseIndexArray,
                                  "m_HumanSkeletonReverseIndexArray", transfer);
    transfer.Transfer(data.m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
    transfer.Transfer(data.m_RootMotionBoneX, "m_RootMotionBoneX");
    muscleclip::TransferOffsetPtr(data.m_RootMotionSkeleton, "m_RootMotionSkeleton", transfer);
    muscleclip::TransferOffsetPtr(data.m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose", transfer);
    muscleclip::TransferBlobArray(data.m_RootMotionSkeletonIndexCount, data.m_RootMotionSkeletonIndexArray,
                                  "m_RootMotionSkeletonIndexArray", transfer);
    transfer.Align();
}

