#pragma once
// The serialized form of a clip's muscle constant. The constant is a blob of
// the animation runtime (offset pointers, arrays behind counts); this file
// gives its records their stream form without the runtime knowing about
// transfers. Reading allocates every pointed-to record and array from the
// allocator the transfer carries as its user data.

#include "Runtime/animation/sarvel/clip/Clip.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/SerializeTraits.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace muscleclip
{
/// An array the stream stores with its count and a reader keeps at most
/// the capacity of.
template <class T>
struct StaticVector : std::vector<T>
{
};

template <class TransferFunction>
sarvel::memory::Allocator* BlobAllocator(TransferFunction& transfer)
{
    return static_cast<sarvel::memory::Allocator*>(transfer.GetUserData());
}

/// A fixed array as a staticvector: a reader fills what the stream holds
/// (up to the capacity, warning about the elements it skips) and leaves the
/// rest as it was.
template <class T, size_t N, class TransferFunction>
void TransferStaticArray(T (&array)[N], const char* name, TransferFunction& transfer)
{
    StaticVector<T> items;
    if constexpr (!TransferFunction::IsReading())
        items.assign(array, array + N);
    transfer.Transfer(items, name);
    if constexpr (TransferFunction::IsReading())
    {
        if (items.size() > N)
            WarningString(FormatString("'%s' holds %zu elements where %zu fit; the rest are skipped", name,
                                       items.size(), N));
        const size_t kept = std::min(items.size(), N);
        for (size_t i = 0; i < kept; ++i)
            array[i] = items[i];
    }
}

/// An array behind a count and an offset pointer as a vector. A reader
/// without an allocator, or one that runs out, keeps an empty array.
template <class T, class TransferFunction>
void TransferBlobArray(uint32_t& count, sarvel::OffsetPtr<T>& pointer, const char* name, TransferFunction& transfer)
{
    std::vector<T> items;
    if constexpr (!TransferFunction::IsReading())
    {
        if (T* source = pointer.Get())
            items.assign(source, source + count);
    }
    transfer.Transfer(items, name);
    if constexpr (TransferFunction::IsReading())
    {
        count = 0;
        pointer.Set(nullptr);
        sarvel::memory::Allocator* allocator = BlobAllocator(transfer);
        if (allocator == nullptr || items.empty())
            return;
        T* target = sarvel::memory::NewArray<T>(*allocator, items.size());
        if (target == nullptr)
            return;
        std::copy(items.begin(), items.end(), target);
        count = static_cast<uint32_t>(items.size());
        pointer.Set(target);
    }
}

/// The node "OffsetPtr" around its pointee "data". A reader creates the
/// pointee when the pointer is null; a writer of a null pointer writes a
/// default pointee, so the field is always present.
template <class T>
struct OffsetPtrNode
{
    static const char* GetTypeString() { return "OffsetPtr"; }
    T* target;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(*target, "data");
    }
};

template <class T, class TransferFunction>
void TransferOffsetPtr(sarvel::OffsetPtr<T>& pointer, const char* name, TransferFunction& transfer)
{
    T scratch;
    T* target = pointer.Get();
    if constexpr (TransferFunction::IsReading())
    {
        if (target == nullptr)
        {
            if (sarvel::memory::Allocator* allocator = BlobAllocator(transfer))
                target = sarvel::memory::New<T>(*allocator);
            pointer.Set(target);
        }
    }
    OffsetPtrNode<T> node{target != nullptr ? target : &scratch};
    transfer.Transfer(node, name);
}
} // namespace muscleclip

template <class T>
struct SerializeTraits<muscleclip::StaticVector<T>> : SerializeTraitsArray<muscleclip::StaticVector<T>>
{
    static const char* GetTypeString() { return "staticvector"; }
};

template <>
struct SerializeTraits<sarvel::float4>
{
    static const char* GetTypeString() { return "float4"; }
    static constexpr bool IsBasicType() { return false; }
    static constexpr bool MightContainPPtr() { return false; }
    template <class TransferFunction>
    static void Transfer(sarvel::float4& data, TransferFunction& transfer)
    {
        float lanes[4] = {data.x(), data.y(), data.z(), data.w()};
        transfer.Transfer(lanes[0], "x");
        transfer.Transfer(lanes[1], "y");
        transfer.Transfer(lanes[2], "z");
        transfer.Transfer(lanes[3], "w");
        if constexpr (TransferFunction::IsReading())
            data = sarvel::float4(lanes[0], lanes[1], lanes[2], lanes[3]);
    }
};

/// Records of the runtime's constants (the muscle clip's here, the avatar's
/// and the controller's beside their assets): each a field list in stream
/// order.
#define VELTO_BLOB_RECORD_TRAITS(Type, Name)                                    \
    template <>                                                                \
    struct SerializeTraits<Type>                                               \
    {                                                                          \
        static const char* GetTypeString() { return Name; }                    \
        static constexpr bool IsBasicType() { return false; }                  \
        static constexpr bool MightContainPPtr() { return false; }             \
        template <class TransferFunction>                                      \
        static void Transfer(Type& data, TransferFunction& transfer);          \
    };                                                                         \
    template <class TransferFunction>                                          \
    void SerializeTraits<Type>::Transfer(Type& data, TransferFunction& transfer)

VELTO_BLOB_RECORD_TRAITS(sarvel::xform, "xform")
{
    transfer.Transfer(data.t, "t");
    transfer.Transfer(data.q, "q");
    transfer.Transfer(data.s, "s");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::HumanGoal, "HumanGoal")
{
    transfer.Transfer(data.m_X, "m_X");
    transfer.Transfer(data.m_WeightT, "m_WeightT");
    transfer.Transfer(data.m_WeightR, "m_WeightR");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::HandPose, "HandPose")
{
    transfer.Transfer(data.m_GrabX, "m_GrabX");
    muscleclip::TransferStaticArray(data.m_DoFArray, "m_DoFArray", transfer);
    transfer.Transfer(data.m_Override, "m_Override");
    transfer.Transfer(data.m_CloseOpen, "m_CloseOpen");
    transfer.Transfer(data.m_InOut, "m_InOut");
    transfer.Transfer(data.m_Grab, "m_Grab");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::HumanPose, "HumanPose")
{
    transfer.Transfer(data.m_RootX, "m_RootX");
    transfer.Transfer(data.m_LookAtPosition, "m_LookAtPosition");
    transfer.Transfer(data.m_LookAtWeight, "m_LookAtWeight");
    muscleclip::TransferStaticArray(data.m_GoalArray, "m_GoalArray", transfer);
    transfer.Transfer(data.m_LeftHandPose, "m_LeftHandPose");
    transfer.Transfer(data.m_RightHandPose, "m_RightHandPose");
    muscleclip::TransferStaticArray(data.m_DoFArray, "m_DoFArray", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::ValueConstant, "ValueConstant")
{
    transfer.Transfer(data.m_ID, "m_ID");
    transfer.Transfer(data.m_TypeID, "m_TypeID");
    transfer.Transfer(data.m_Type, "m_Type");
    transfer.Transfer(data.m_Index, "m_Index");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::ValueArrayConstant, "ValueArrayConstant")
{
    muscleclip::TransferBlobArray(data.m_Count, data.m_ValueArray, "m_ValueArray", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::ValueDelta, "ValueDelta")
{
    transfer.Transfer(data.m_Start, "m_Start");
    transfer.Transfer(data.m_Stop, "m_Stop");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::StreamedClip, "StreamedClip")
{
    muscleclip::TransferBlobArray(data.dataSize, data.data, "data", transfer);
    transfer.Transfer(data.curveCount, "curveCount");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::DenseClip, "DenseClip")
{
    transfer.Transfer(data.m_FrameCount, "m_FrameCount");
    transfer.Transfer(data.m_CurveCount, "m_CurveCount");
    transfer.Transfer(data.m_SampleRate, "m_SampleRate");
    transfer.Transfer(data.m_BeginTime, "m_BeginTime");
    muscleclip::TransferBlobArray(data.m_SampleArraySize, data.m_SampleArray, "m_SampleArray", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::ConstantClip, "ConstantClip")
{
    muscleclip::TransferBlobArray(data.dataSize, data.data, "data", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::Clip, "Clip")
{
    transfer.Transfer(data.m_StreamedClip, "m_StreamedClip");
    transfer.Transfer(data.m_DenseClip, "m_DenseClip");
    transfer.Transfer(data.m_ConstantClip, "m_ConstantClip");
    muscleclip::TransferOffsetPtr(data.m_Binding, "m_Binding", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::ClipMuscleConstant, "ClipMuscleConstant")
{
    transfer.SetVersion(2);
    transfer.Transfer(data.m_DeltaPose, "m_DeltaPose");
    transfer.Transfer(data.m_StartX, "m_StartX");
    transfer.Transfer(data.m_LeftFootStartX, "m_LeftFootStartX");
    transfer.Transfer(data.m_RightFootStartX, "m_RightFootStartX");
    transfer.Transfer(data.m_MotionStartX, "m_MotionStartX");
    transfer.Transfer(data.m_MotionStopX, "m_MotionStopX");
    transfer.Transfer(data.m_AverageSpeed, "m_AverageSpeed");
    muscleclip::TransferOffsetPtr(data.m_Clip, "m_Clip", transfer);
    transfer.Transfer(data.m_StartTime, "m_StartTime");
    transfer.Transfer(data.m_StopTime, "m_StopTime");
    transfer.Transfer(data.m_OrientationOffsetY, "m_OrientationOffsetY");
    transfer.Transfer(data.m_Level, "m_Level");
    transfer.Transfer(data.m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(data.m_AverageAngularSpeed, "m_AverageAngularSpeed");
    muscleclip::TransferStaticArray(data.m_IndexArray, "m_IndexArray", transfer);
    muscleclip::TransferBlobArray(data.m_ValueArrayDeltaCount, data.m_ValueArrayDelta, "m_ValueArrayDelta", transfer);
    transfer.Transfer(data.m_Mirror, "m_Mirror");
    transfer.Transfer(data.m_LoopTime, "m_LoopTime");
    transfer.Transfer(data.m_LoopBlend, "m_LoopBlend");
    transfer.Transfer(data.m_LoopBlendOrientation, "m_LoopBlendOrientation");
    transfer.Transfer(data.m_LoopBlendPositionY, "m_LoopBlendPositionY");
    transfer.Transfer(data.m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
    transfer.Transfer(data.m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
    transfer.Transfer(data.m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
    transfer.Transfer(data.m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
    transfer.Transfer(data.m_HeightFromFeet, "m_HeightFromFeet");
    transfer.Align();
}


namespace muscleclip
{
/// Bytes a chained allocator must hold for PackMuscleClip to place the
/// whole constant in one block: each part with its worst alignment padding.
size_t GetPackedMuscleClipSize(const sarvel::ClipMuscleConstant& clip);
/// A copy of the constant laid out in one run of allocator memory
/// (GetPackedMuscleClipSize bytes, 16-aligned start), or null.
sarvel::ClipMuscleConstant* PackMuscleClip(const sarvel::ClipMuscleConstant& clip,
                                           sarvel::memory::Allocator& allocator);
} // namespace muscleclip
