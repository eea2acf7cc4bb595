/*
 * Describes each record once for both directions: the same field list reads or writes, depending
 * on TransferFunction::IsReading(). Plain arrays go straight to muscleclip::TransferBlobArray;
 * arrays of pointers, and of records holding offset pointers, go through TransferSlotArray, which
 * collects the records in RecordSlots before a write and places them in a new array after a read.
 * The traits at the end call these helpers and each other from ControllerConstant down to single
 * conditions. The order and names of the Transfer calls are the stored format, so moving, renaming
 * or adding one changes what existing data means.
 */
#pragma once
// The serialized form of a controller's constant: layers, state machines,
// states, transitions, conditions, blend trees and the parameter tables,
// each record a field list in stream order. Arrays of pointers are vectors
// of "OffsetPtr" nodes; reading creates every record and array from the
// allocator the transfer carries as its user data (the controller's arena).

#include "Runtime/animation/clips/MuscleClipTransfer.h"
#include "Runtime/animation/sarvel/controller/Controller.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"

#include <type_traits>

namespace controllerimage
{
/// One element of a vector whose elements a reader creates one by one:
/// either an "OffsetPtr" node around a record (a pointer array), or a record
/// with offset pointers of its own, which cannot be copied and so is read
/// into a record of its own and moved into the array afterwards. A writer of
/// a missing record writes a default one.
template <class T, bool kPointer>
struct RecordSlot
{
    // Must differ by kind: a pointer element is an "OffsetPtr" node with the record nested in it,
    // a plain element carries the record's own type name.
    static const char* GetTypeString() { return kPointer ? "OffsetPtr" : SerializeTraits<T>::GetTypeString(); }
    T* target = nullptr;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Creates the record before its fields are read, so that nested arrays are filled in a
        // record that already has its final address. A target that is already set is kept.
        if constexpr (TransferFunction::IsReading())
        {
            if (target == nullptr)
                if (sarvel::memory::Allocator* allocator = muscleclip::BlobAllocator(transfer))
                    target = sarvel::memory::New<T>(*allocator);
        }
        // Stands in for a record that does not exist. A write then emits default fields, and a
        // read without an allocator still consumes the record's fields, so whatever follows in the
        // stream is read from the right place.
        T scratch;
        T& record = target != nullptr ? *target : scratch;
        // A pointer element nests the record one level deeper, under "data"; a plain element puts
        // the record's fields directly in the slot's own node.
        if constexpr (kPointer)
            transfer.Transfer(record, "data");
        else
            SerializeTraits<T>::Transfer(record, transfer);
    }
};

/// Moves a record's fields, pointing its offsets at the same targets.
inline void MoveRecord(sarvel::LeafInfoConstant& to, const sarvel::LeafInfoConstant& from)
{
    // Has to name every field of the record: one that is added to LeafInfoConstant and its traits
    // but not here would be read and then lost when the array is built. The pointer goes through
    // Get and Set because an offset pointer cannot be copied from one place to another.
    to.m_Count = from.m_Count;
    to.m_IDArray.Set(from.m_IDArray.Get());
    to.m_IndexOffset = from.m_IndexOffset;
}

// The same contract as for LeafInfoConstant: each field of MotionNeighborList must be carried over
// here, or it is lost after reading.
inline void MoveRecord(sarvel::MotionNeighborList& to, const sarvel::MotionNeighborList& from)
{
    to.m_Count = from.m_Count;
    to.m_NeighborArray.Set(from.m_NeighborArray.Get());
}

// Chosen for pointer arrays. For an OffsetPtr slot the overload below would need T to be both
// OffsetPtr and the record type, so deduction leaves only this one; for a record slot it is the
// other way round.
template <class T>
void PlaceRecord(sarvel::OffsetPtr<T>& slot, T* record)
{
    slot.Set(record);
}

// Chosen for arrays of records. A further record type used this way needs its own MoveRecord
// declared above this template: the records live in sarvel, so argument-dependent lookup does not
// search controllerimage for a later one.
template <class T>
void PlaceRecord(T& slot, T* record)
{
    // A slot without a record leaves the element as NewArray made it.
    if (record != nullptr)
        MoveRecord(slot, *record);
}

/// A vector of slots behind a count and an offset pointer to Element, each
/// slot's record being Record: Element is an OffsetPtr to Record for a
/// pointer array, Record itself otherwise.
template <class Record, class Element, class TransferFunction>
void TransferSlotArray(uint32_t& count, sarvel::OffsetPtr<Element>& pointer, const char* name,
                       TransferFunction& transfer)
{
    // Tells the two layouts apart by type alone. With Record ConditionConstant and Element
    // OffsetPtr of it the result is true; with LeafInfoConstant as both it is false.
    constexpr bool kPointer = !std::is_same_v<Record, Element>;
    std::vector<RecordSlot<Record, kPointer>> slots;
    if constexpr (!TransferFunction::IsReading())
    {
        // A null array is written as an empty vector, whatever count says.
        if (Element* source = pointer.Get())
            for (uint32_t i = 0; i < count; ++i)
            {
                // The slots point at the live records, so nothing is copied for a write. A null
                // entry in a pointer array still gets a slot, which keeps the later entries at
                // their indices: of three pointers with the second null, three nodes are written,
                // the second holding a default record.
                if constexpr (kPointer)
                    slots.push_back({source[i].Get()});
                else
                    slots.push_back({source + i});
            }
    }
    transfer.Transfer(slots, name);
    if constexpr (TransferFunction::IsReading())
    {
        // Emptied before anything can return, so that a missing allocator, an empty vector or a
        // failed allocation leaves count 0 with a null pointer rather than a count without an
        // array.
        count = 0;
        pointer.Set(nullptr);
        sarvel::memory::Allocator* allocator = muscleclip::BlobAllocator(transfer);
        if (allocator == nullptr || slots.empty())
            return;
        // The final array can be made only now, as its length is known once the vector has been
        // read. The records were allocated one by one before it, and the elements are pointed at
        // them or take over their fields.
        Element* targets = sarvel::memory::NewArray<Element>(*allocator, slots.size());
        if (targets == nullptr)
            return;
        for (size_t i = 0; i < slots.size(); ++i)
            PlaceRecord(targets[i], slots[i].target);
        // Taken from the vector's length, and set only after the elements are in place.
        count = static_cast<uint32_t>(slots.size());
        pointer.Set(targets);
    }
}

/// An array of pointers behind a count as a vector of "OffsetPtr" nodes.
template <class T, class TransferFunction>
void TransferPointerArray(uint32_t& count, sarvel::OffsetPtr<sarvel::OffsetPtr<T>>& pointer, const char* name,
                          TransferFunction& transfer)
{
    TransferSlotArray<T>(count, pointer, name, transfer);
}

/// An array of records with offset pointers behind a count, as a vector.
template <class T, class TransferFunction>
void TransferRecordArray(uint32_t& count, sarvel::OffsetPtr<T>& pointer, const char* name, TransferFunction& transfer)
{
    TransferSlotArray<T>(count, pointer, name, transfer);
}

/// A byte per flag, stored as "bool". The array is read as bytes in one
/// copy, so the field is a byte: a file may hold any value there, and any
/// but 0 is true.
struct StoredBool
{
    // Must stay the only member: the traits below declare the type basic, and the block read
    // relies on one byte per element.
    uint8_t value = 0;
};

/// The bool values of a value array; the stream aligns after the elements.
template <class TransferFunction>
void TransferBoolValues(sarvel::ValueArray& values, TransferFunction& transfer)
{
    std::vector<StoredBool> items;
    if constexpr (!TransferFunction::IsReading())
    {
        // Writes exactly 0 or 1, so that equal flags give equal bytes even if the array in memory
        // holds some other non-zero value.
        if (const uint8_t* source = values.m_BoolValues.Get())
            for (uint32_t i = 0; i < values.m_BoolCount; ++i)
                items.push_back(StoredBool{static_cast<uint8_t>(source[i] != 0 ? 1 : 0)});
    }
    transfer.Transfer(items, "m_BoolValues");
    // The elements are single bytes, so the vector can end off the stream's alignment. Reading and
    // writing both need this step here, before m_IntValues follows.
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
    {
        // The same order as in TransferSlotArray: empty first, so that each early return leaves a
        // valid empty array.
        values.m_BoolCount = 0;
        values.m_BoolValues.Set(nullptr);
        sarvel::memory::Allocator* allocator = muscleclip::BlobAllocator(transfer);
        if (allocator == nullptr || items.empty())
            return;
        uint8_t* target = sarvel::memory::NewArray<uint8_t>(*allocator, items.size());
        if (target == nullptr)
            return;
        // Stored bytes 0, 2 and 255 become 0, 1 and 1, so code after this can compare or copy the
        // values as real bools.
        for (size_t i = 0; i < items.size(); ++i)
            target[i] = items[i].value != 0 ? 1 : 0;
        values.m_BoolCount = static_cast<uint32_t>(items.size());
        values.m_BoolValues.Set(target);
    }
}

/// The 1D data under the type name the stream gives it.
struct Blend1dNode
{
    static const char* GetTypeString() { return "Blend2dDataConstant"; }
    // Not owned and not null: TransferBlend1d passes either the real record or a scratch one that
    // outlives the node.
    sarvel::Blend1dDataConstant* data;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        muscleclip::TransferBlobArray(data->m_ChildCount, data->m_ChildThresholdArray, "m_ChildThresholdArray",
                                      transfer);
    }
};

// Transfers a record that may be absent. A read creates it when the pointer is null; a write of a
// null pointer emits a default record. The stream therefore has this node in both cases, and a
// pointer that was null when written is normally not null after reading.
template <class TransferFunction>
void TransferBlend1d(sarvel::OffsetPtr<sarvel::Blend1dDataConstant>& pointer, TransferFunction& transfer)
{
    sarvel::Blend1dDataConstant scratch;
    sarvel::Blend1dDataConstant* target = pointer.Get();
    if constexpr (TransferFunction::IsReading())
    {
        if (target == nullptr)
        {
            // With no allocator target stays null, the pointer is set to null, and the fields are
            // read into scratch only to move past them.
            if (sarvel::memory::Allocator* allocator = muscleclip::BlobAllocator(transfer))
                target = sarvel::memory::New<sarvel::Blend1dDataConstant>(*allocator);
            pointer.Set(target);
        }
    }
    Blend1dNode data{target != nullptr ? target : &scratch};
    // Builds the same nesting as other offset pointers, but around Blend1dNode, whose only purpose
    // is to supply the type name.
    muscleclip::OffsetPtrNode<Blend1dNode> node{&data};
    transfer.Transfer(node, "m_Blend1dData");
}

/// A state's blend tree indices and leaf infos share one count in memory;
/// the stream stores each with its own. Counts that disagree keep the
/// smaller one.
template <class TransferFunction>
void TransferMotionSets(sarvel::StateConstant& state, TransferFunction& transfer)
{
    // Each array gets a count of its own, because a read overwrites the count it is given. With
    // one shared variable the second array's length would replace the first's.
    uint32_t indexCount = state.m_MotionSetCount;
    uint32_t leafCount = state.m_MotionSetCount;
    muscleclip::TransferBlobArray(indexCount, state.m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray",
                                  transfer);
    controllerimage::TransferRecordArray(leafCount, state.m_LeafInfoArray, "m_LeafInfoArray", transfer);
    // With 3 indices and 2 leaf infos the state keeps 2 motion sets, and the third index is no
    // longer reached. A write skips this, as it must not change the state.
    if constexpr (TransferFunction::IsReading())
        state.m_MotionSetCount = std::min(indexCount, leafCount);
}
} // namespace controllerimage

template <>
struct SerializeTraits<controllerimage::StoredBool>
{
    static const char* GetTypeString() { return "bool"; }
    static constexpr bool IsBasicType() { return true; }
    static constexpr bool MightContainPPtr() { return false; }
    template <class TransferFunction>
    static void Transfer(controllerimage::StoredBool& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data.value);
    }
};

// The macro supplies data, the record, and transfer to the body in braces. The same body serves
// every kind of transfer function.
VELTO_BLOB_RECORD_TRAITS(sarvel::HumanPoseMask, "HumanPoseMask")
{
    transfer.Transfer(data.word0, "word0");
    transfer.Transfer(data.word1, "word1");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::SkeletonMaskElement, "SkeletonMaskElement")
{
    transfer.Transfer(data.m_PathHash, "m_PathHash");
    transfer.Transfer(data.m_Weight, "m_Weight");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::SkeletonMask, "SkeletonMask")
{
    muscleclip::TransferBlobArray(data.m_Count, data.m_Data, "m_Data", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::LayerConstant, "LayerConstant")
{
    transfer.Transfer(data.m_StateMachineIndex, "m_StateMachineIndex");
    transfer.Transfer(data.m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
    transfer.Transfer(data.m_BodyMask, "m_BodyMask");
    // The skeleton mask sits behind an offset pointer, whereas the body mask above it is part of
    // the layer itself.
    muscleclip::TransferOffsetPtr(data.m_SkeletonMask, "m_SkeletonMask", transfer);
    transfer.Transfer(data.m_Binding, "m_Binding");
    // The cast is part of the stored field name, so it must stay in the string although it looks
    // like code.
    transfer.Transfer(data.m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
    transfer.Transfer(data.m_DefaultWeight, "m_DefaultWeight");
    transfer.Transfer(data.m_IKPass, "m_IKPass");
    transfer.Transfer(data.m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
    // The record ends in flags, which can leave the stream off its alignment; the next record
    // starts after this step.
    transfer.Align();
}

VELTO_BLOB_RECORD_TRAITS(sarvel::ConditionConstant, "ConditionConstant")
{
    transfer.Transfer(data.m_ConditionMode, "m_ConditionMode");
    transfer.Transfer(data.m_EventID, "m_EventID");
    transfer.Transfer(data.m_EventThreshold, "m_EventThreshold");
    transfer.Transfer(data.m_ExitTime, "m_ExitTime");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::TransitionConstant, "TransitionConstant")
{
    controllerimage::TransferPointerArray(data.m_ConditionConstantCount, data.m_ConditionConstantArray,
                                          "m_ConditionConstantArray", transfer);
    transfer.Transfer(data.m_DestinationState, "m_DestinationState");
    transfer.Transfer(data.m_ID, "m_ID");
    transfer.Transfer(data.m_UserID, "m_UserID");
    transfer.Transfer(data.m_TransitionDuration, "m_TransitionDuration");
    transfer.Transfer(data.m_TransitionOffset, "m_TransitionOffset");
    transfer.Transfer(data.m_Atomic, "m_Atomic");
    transfer.Transfer(data.m_CanTransitionToSelf, "m_CanTransitionToSelf");
    transfer.Align();
}

// Holds an offset pointer, so arrays of it go through TransferRecordArray. A field added here must
// be added to MoveRecord as well.
VELTO_BLOB_RECORD_TRAITS(sarvel::LeafInfoConstant, "LeafInfoConstant")
{
    muscleclip::TransferBlobArray(data.m_Count, data.m_IDArray, "m_IDArray", transfer);
    transfer.Transfer(data.m_IndexOffset, "m_IndexOffset");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::MotionNeighborList, "MotionNeighborList")
{
    muscleclip::TransferBlobArray(data.m_Count, data.m_NeighborArray, "m_NeighborArray", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::Blend2dDataConstant, "Blend2dDataConstant")
{
    muscleclip::TransferBlobArray(data.m_ChildCount, data.m_ChildPositionArray, "m_ChildPositionArray", transfer);
    muscleclip::TransferBlobArray(data.m_ChildMagnitudeCount, data.m_ChildMagnitudeArray, "m_ChildMagnitudeArray",
                                  transfer);
    muscleclip::TransferBlobArray(data.m_ChildPairVectorCount, data.m_ChildPairVectorArray, "m_ChildPairVectorArray",
                                  transfer);
    muscleclip::TransferBlobArray(data.m_ChildPairAvgMagInvCount, data.m_ChildPairAvgMagInvArray,
                                  "m_ChildPairAvgMagInvArray", transfer);
    // Each neighbor list has an array of its own, so this one needs TransferRecordArray; the four
    // above hold plain elements.
    controllerimage::TransferRecordArray(data.m_ChildNeighborListCount, data.m_ChildNeighborListArray,
                                         "m_ChildNeighborListArray", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::BlendTreeNodeConstant, "BlendTreeNodeConstant")
{
    // Set before the fields, because it is the version of the node they belong to.
    transfer.SetVersion(2);
    transfer.Transfer(data.m_BlendType, "m_BlendType");
    transfer.Transfer(data.m_BlendEventID, "m_BlendEventID");
    transfer.Transfer(data.m_BlendEventYID, "m_BlendEventYID");
    muscleclip::TransferBlobArray(data.m_ChildCount, data.m_ChildIndices, "m_ChildIndices", transfer);
    // Both data records are transferred whatever m_BlendType is. A condition on the type would
    // make the field list differ from node to node.
    controllerimage::TransferBlend1d(data.m_Blend1dData, transfer);
    muscleclip::TransferOffsetPtr(data.m_Blend2dData, "m_Blend2dData", transfer);
    transfer.Transfer(data.m_ClipID, "m_ClipID");
    transfer.Transfer(data.m_ClipIndex, "m_ClipIndex");
    transfer.Transfer(data.m_Duration, "m_Duration");
    transfer.Transfer(data.m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(data.m_Mirror, "m_Mirror");
    transfer.Align();
}

VELTO_BLOB_RECORD_TRAITS(sarvel::BlendTreeConstant, "BlendTreeConstant")
{
    controllerimage::TransferPointerArray(data.m_NodeCount, data.m_NodeArray, "m_NodeArray", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::StateConstant, "StateConstant")
{
    controllerimage::TransferPointerArray(data.m_TransitionConstantCount, data.m_TransitionConstantArray,
                                          "m_TransitionConstantArray", transfer);
    // Stands for two fields, the index array and the leaf infos, and must stay between the
    // transitions and the blend trees.
    controllerimage::TransferMotionSets(data, transfer);
    controllerimage::TransferPointerArray(data.m_BlendTreeCount, data.m_BlendTreeConstantArray,
                                          "m_BlendTreeConstantArray", transfer);
    transfer.Transfer(data.m_NameID, "m_NameID");
    transfer.Transfer(data.m_PathID, "m_PathID");
    transfer.Transfer(data.m_TagID, "m_TagID");
    transfer.Transfer(data.m_Speed, "m_Speed");
    transfer.Transfer(data.m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(data.m_IKOnFeet, "m_IKOnFeet");
    transfer.Transfer(data.m_Loop, "m_Loop");
    transfer.Transfer(data.m_Mirror, "m_Mirror");
    transfer.Align();
}

VELTO_BLOB_RECORD_TRAITS(sarvel::StateMachineConstant, "StateMachineConstant")
{
    controllerimage::TransferPointerArray(data.m_StateConstantCount, data.m_StateConstantArray, "m_StateConstantArray",
                                          transfer);
    // These use the same TransitionConstant records as a state's own transitions, so a change to
    // that field list affects both.
    controllerimage::TransferPointerArray(data.m_AnyStateTransitionConstantCount,
                                          data.m_AnyStateTransitionConstantArray, "m_AnyStateTransitionConstantArray",
                                          transfer);
    transfer.Transfer(data.m_DefaultState, "m_DefaultState");
    // A plain stored number here, unlike the state's count of the same name, which is derived from
    // the lengths of its arrays.
    transfer.Transfer(data.m_MotionSetCount, "m_MotionSetCount");
}

VELTO_BLOB_RECORD_TRAITS(sarvel::ValueArray, "ValueArray")
{
    // Comes first and aligns the stream itself, so the wider values after it start aligned.
    controllerimage::TransferBoolValues(data, transfer);
    muscleclip::TransferBlobArray(data.m_IntCount, data.m_IntValues, "m_IntValues", transfer);
    muscleclip::TransferBlobArray(data.m_FloatCount, data.m_FloatValues, "m_FloatValues", transfer);
    muscleclip::TransferBlobArray(data.m_PositionCount, data.m_PositionValues, "m_PositionValues", transfer);
    muscleclip::TransferBlobArray(data.m_QuaternionCount, data.m_QuaternionValues, "m_QuaternionValues", transfer);
    muscleclip::TransferBlobArray(data.m_ScaleCount, data.m_ScaleValues, "m_ScaleValues", transfer);
}

VELTO_BLOB_RECORD_TRAITS(sarvel::ControllerConstant, "ControllerConstant")
{
    controllerimage::TransferPointerArray(data.m_LayerCount, data.m_LayerArray, "m_LayerArray", transfer);
    controllerimage::TransferPointerArray(data.m_StateMachineCount, data.m_StateMachineArray, "m_StateMachineArray",
                                          transfer);
    muscleclip::TransferOffsetPtr(data.m_Values, "m_Values", transfer);
    muscleclip::TransferOffsetPtr(data.m_DefaultValues, "m_DefaultValues", transfer);
}

