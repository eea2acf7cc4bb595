/*
 * Turns a tree of live sarvel structures into one byte image, with their memory layout kept and
 * pointers handed to BlobWriter. Each public function puts an ImageWriter around the output array
 * and walks the tree with nested lambdas: Struct and Array open a block, Field fills it, and a
 * pointer's target opens a further block while its parent stays open. Positions come from member
 * addresses, so members have to be visited in ascending order of address. A member that is left
 * out turns into zeros without an error, so these functions must change together with the
 * structures.
 */
#include "Runtime/animation/images/SarvelImageWriter.h"

#include "Runtime/animation/sarvel/controller/Controller.h"
#include "Runtime/objects/serialize/BlobWriter.h"

#include <vector>

namespace sarvelimages
{
namespace
{
using namespace sarvel;

// Fields go into the open block at their own offsets: padding the
// compiler put between them is written as zeros, so the image has the
// structures' exact layout.
class ImageWriter
{
public:
    // The writer works on the caller's array, so that array has to outlive this object.
    explicit ImageWriter(dynamic_array<UInt8>& image) : m_Writer(image, 0, BlobWriter::kPlayerMemoryTarget) {}

    // The address of value is the base for all offsets inside the block. The lambda must therefore
    // pass members of this very object; members of a local copy would lie at an unrelated distance
    // from it.
    template <class T, class Fields>
    void Struct(const T& value, Fields fields)
    {
        Block(&value, sizeof(T), alignof(T), fields);
    }

    // Copies the raw bytes of one member. T must have no offset pointer, which would be copied as
    // a plain number, and no padding, which would carry leftover memory into the image; padded
    // types go through FieldEndingAt. For a fixed-size array member T is the whole array type, so
    // one call writes all its elements.
    template <class T>
    void Field(const T& field)
    {
        // Fills the gap before the member. If the last one ended at byte 4 and this one lies at
        // byte 8, four zeros are written first.
        PadTo(&field);
        const UInt8* bytes = reinterpret_cast<const UInt8*>(&field);
        for (size_t i = 0; i < sizeof(T); ++i)
        {
            UInt8 byte = bytes[i];
            m_Writer.TransferBasicData(byte);
        }
        m_Written.back() += sizeof(T);
    }

    /// A structure whose only padding follows its last member: its bytes up
    /// to last's end, then zeros. Copied whole, its padding would carry
    /// whatever the memory held before, and two builds of one source would
    /// differ.
    template <class T, class Last>
    void FieldEndingAt(const T& value, const Last& last)
    {
        PadTo(&value);
        const UInt8* bytes = reinterpret_cast<const UInt8*>(&value);
        // With a 4-byte last member at offset 48 of a 64-byte value, used is 52: 52 bytes are
        // copied and 12 zeros follow.
        const size_t used = static_cast<size_t>(reinterpret_cast<const UInt8*>(&last) - bytes) + sizeof(Last);
        for (size_t i = 0; i < used; ++i)
        {
            UInt8 byte = bytes[i];
            m_Writer.TransferBasicData(byte);
        }
        m_Written.back() += used;
        // PadBytes takes a position in the block, not a length, so the value's own offset is
        // added. A 64-byte value that starts at 128 is padded up to 192.
        PadBytes(static_cast<size_t>(bytes - m_Starts.back()) + sizeof(T));
    }

    /// A pointer to one structure; write writes the target (through Struct).
    template <class T, class Write>
    void Pointer(const OffsetPtr<T>& field, Write write)
    {
        PadTo(&field);
        const T* target = field.Get();
        m_Writer.BeginOffsetPtr(target != nullptr, nullptr, alignof(T));
        // Counts the pointer itself in the current block. The target's bytes are counted in the
        // block that write opens.
        m_Written.back() += 8;
        // The callback has to open that block through Struct. Calling Field directly would measure
        // the target's address from the start of the block that holds the pointer, which is a
        // meaningless distance.
        if (target != nullptr)
            write(*target);
    }

    /// A pointer to count elements; element writes each one's fields.
    template <class T, class Element>
    void Array(uint32_t count, const OffsetPtr<T>& field, Element element)
    {
        PadTo(&field);
        const T* items = field.Get();
        // An empty array becomes a null pointer even when the live pointer is not null, so no
        // block of size 0 is opened.
        const bool present = count != 0 && items != nullptr;
        m_Writer.BeginOffsetPtr(present, nullptr, alignof(T));
        m_Written.back() += 8;
        // All elements share one block, so element must write fields directly and not call Struct,
        // unlike the callback of Pointer. With 24-byte elements, items[2] starts at offset 48, and
        // padding an element leaves at its end is filled when the next one starts.
        if (present)
            Block(items, sizeof(T) * count, alignof(T), [&] {
                for (uint32_t i = 0; i < count; ++i)
                    element(items[i]);
            });
    }

    /// An array of plain elements.
    template <class T>
    void PlainArray(uint32_t count, const OffsetPtr<T>& field)
    {
        // Each element goes through Field, so the rule of no padding and no pointers applies to
        // the element type as well.
        Array(count, field, [this](const T& item) { Field(item); });
    }

private:
    // Opens a block in the writer and on both stacks, runs the fields, and closes it again. Blocks
    // nest: while a target is being written, its parent's start and byte count wait beneath it and
    // are current again after the pops.
    template <class Fields>
    void Block(const void* start, size_t size, size_t align, Fields fields)
    {
        m_Writer.PushBlock(size, start, align);
        m_Starts.push_back(static_cast<const UInt8*>(start));
        m_Written.push_back(0);
        fields();
        // Fills up to the full size while the block is still the current one. Fields that end at
        // byte 37 of a 40-byte structure get 3 zeros; after the pops the zeros would go to the
        // parent.
        PadBytes(size);
        m_Starts.pop_back();
        m_Written.pop_back();
        m_Writer.PopBlock();
    }

    // The distance is unsigned, so an address before the block's start would wrap to a huge value.
    // Fields must lie within the block that is open.
    void PadTo(const void* field) { PadBytes(static_cast<size_t>(static_cast<const UInt8*>(field) - m_Starts.back())); }

    // Writes zeros until the current block holds to bytes, and nothing if it already does. Because
    // it never goes back, a member visited too late would be placed after the newer ones instead
    // of at its own offset.
    void PadBytes(size_t to)
    {
        // The reference into m_Written stays valid, as the loop opens no block that could make the
        // vector grow.
        for (size_t& written = m_Written.back(); written < to; ++written)
        {
            UInt8 zero = 0;
            m_Writer.TransferBasicData(zero);
        }
    }

    BlobWriter m_Writer;
    // Live addresses of the open blocks, innermost last. Block pushes and pops this together with
    // m_Written, so the last entries of both belong to the same block.
    std::vector<const UInt8*> m_Starts;
    // Bytes written so far in each open block, counting pointers and padding but not the blocks
    // they lead to.
    std::vector<size_t> m_Written;
};

void WriteSkeleton(ImageWriter& w, const Skeleton& s)
{
    w.Struct(s, [&] {
        w.Field(s.m_Count);
        w.PlainArray(s.m_Count, s.m_Node);
        // The nodes and their IDs share m_Count, so both arrays must have that many elements.
        w.PlainArray(s.m_Count, s.m_ID);
        w.Field(s.m_AxesCount);
        // Axes has padding after m_Type, so a plain array of it would copy undefined bytes.
        w.Array(s.m_AxesCount, s.m_AxesArray, [&](const Axes& axes) { w.FieldEndingAt(axes, axes.m_Type); });
    });
}

// A pose's goals are padded after their weights.
void WriteHumanPoseFields(ImageWriter& w, const HumanPose& p)
{
    // Opens no block of its own, because a pose is either a member inside a larger structure, as
    // in a clip, or the target of a pointer, as in a blending state. The caller provides the
    // block, and the offsets count from its start.
    w.Field(p.m_RootX);
    w.Field(p.m_LookAtPosition);
    w.Field(p.m_LookAtWeight);
    // Takes each goal by reference; a copy would have an address outside the block.
    for (const HumanGoal& goal : p.m_GoalArray)
        w.FieldEndingAt(goal, goal.m_WeightR);
    w.Field(p.m_LeftHandPose);
    w.Field(p.m_RightHandPose);
    w.Field(p.m_DoFArray);
}

void WritePose(ImageWriter& w, const SkeletonPose& p)
{
    w.Struct(p, [&] {
        w.Field(p.m_Count);
        w.PlainArray(p.m_Count, p.m_X);
    });
}

void WriteHuman(ImageWriter& w, const Human& h)
{
    w.Struct(h, [&] {
        w.Field(h.m_RootX);
        w.Pointer(h.m_Skeleton, [&](const Skeleton& s) { WriteSkeleton(w, s); });
        w.Pointer(h.m_SkeletonPose, [&](const SkeletonPose& p) { WritePose(w, p); });
        // A hand is copied whole as the single field of its block, which holds only as long as
        // Hand has no padding and no pointers.
        w.Pointer(h.m_LeftHand, [&](const Hand& hand) { w.Struct(hand, [&] { w.Field(hand); }); });
        w.Pointer(h.m_RightHand, [&](const Hand& hand) { w.Struct(hand, [&] { w.Field(hand); }); });
        w.Field(h.m_HandlesCount);
        w.Array(h.m_HandlesCount, h.m_Handles, [&](const Handle& handle) { w.FieldEndingAt(handle, handle.m_ID); });
        w.Field(h.m_ColliderCount);
        w.PlainArray(h.m_ColliderCount, h.m_ColliderArray);
        w.Field(h.m_HumanBoneIndex);
        w.Field(h.m_HumanBoneMass);
        w.Field(h.m_ColliderIndex);
        w.Field(h.m_Scale);
        w.Field(h.m_ArmTwist);
        w.Field(h.m_ForeArmTwist);
        w.Field(h.m_UpperLegTwist);
        w.Field(h.m_LegTwist);
        w.Field(h.m_ArmStretch);
        w.Field(h.m_LegStretch);
        w.Field(h.m_FeetSpacing);
        // The flags come last, and whatever follows them up to the size of Human is zeroed when
        // the block closes.
        w.Field(h.m_HasLeftHand);
        w.Field(h.m_HasRightHand);
    });
}

// Shared by the controller's value table and by a clip's binding.
void WriteValueConstant(ImageWriter& w, const ValueArrayConstant& c)
{
    w.Struct(c, [&] {
        w.Field(c.m_Count);
        w.PlainArray(c.m_Count, c.m_ValueArray);
    });
}

// Each kind of value has its own count in front of its array. Used for a controller's default
// values and for the values and blending states in controller memory.
void WriteValueArray(ImageWriter& w, const ValueArray& a)
{
    w.Struct(a, [&] {
        w.Field(a.m_BoolCount);
        w.PlainArray(a.m_BoolCount, a.m_BoolValues);
        w.Field(a.m_IntCount);
        w.PlainArray(a.m_IntCount, a.m_IntValues);
        w.Field(a.m_FloatCount);
        w.PlainArray(a.m_FloatCount, a.m_FloatValues);
        w.Field(a.m_PositionCount);
        w.PlainArray(a.m_PositionCount, a.m_PositionValues);
        w.Field(a.m_QuaternionCount);
        w.PlainArray(a.m_QuaternionCount, a.m_QuaternionValues);
        w.Field(a.m_ScaleCount);
        w.PlainArray(a.m_ScaleCount, a.m_ScaleValues);
    });
}

void WriteBlendTree(ImageWriter& w, const BlendTreeConstant& tree)
{
    w.Struct(tree, [&] {
        w.Field(tree.m_NodeCount);
        // The pattern for arrays of pointers: Array opens one block for the pointers, and Pointer
        // then opens a block per target. With 8-byte pointers, the one at index 3 is written at
        // offset 24 of the array's block.
        w.Array(tree.m_NodeCount, tree.m_NodeArray, [&](const OffsetPtr<BlendTreeNodeConstant>& nodeField) {
            w.Pointer(nodeField, [&](const BlendTreeNodeConstant& n) {
                w.Struct(n, [&] {
                    w.Field(n.m_BlendType);
                    w.Field(n.m_BlendEventID);
                    w.Field(n.m_BlendEventYID);
                    w.Field(n.m_ChildCount);
                    w.PlainArray(n.m_ChildCount, n.m_ChildIndices);
                    // Absent blend data stays a null pointer in the image. The serialized form
                    // differs here, as it writes a default record in its place.
                    w.Pointer(n.m_Blend1dData, [&](const Blend1dDataConstant& d) {
                        w.Struct(d, [&] {
                            w.Field(d.m_ChildCount);
                            w.PlainArray(d.m_ChildCount, d.m_ChildThresholdArray);
                        });
                    });
                    w.Pointer(n.m_Blend2dData, [&](const Blend2dDataConstant& d) {
                        w.Struct(d, [&] {
                            w.Field(d.m_ChildCount);
                            w.PlainArray(d.m_ChildCount, d.m_ChildPositionArray);
                            w.Field(d.m_ChildMagnitudeCount);
                            w.PlainArray(d.m_ChildMagnitudeCount, d.m_ChildMagnitudeArray);
                            w.Field(d.m_ChildPairVectorCount);
                            w.PlainArray(d.m_ChildPairVectorCount, d.m_ChildPairVectorArray);
                            w.Field(d.m_ChildPairAvgMagInvCount);
                            w.PlainArray(d.m_ChildPairAvgMagInvCount, d.m_ChildPairAvgMagInvArray);
                            w.Field(d.m_ChildNeighborListCount);
                            // The lists lie directly in the array, not behind pointers, so their
                            // fields are written without Struct. The neighbor array of each still
                            // gets its own block while this one is open.
                            w.Array(d.m_ChildNeighborListCount, d.m_ChildNeighborListArray,
                                    [&](const MotionNeighborList& list) {
                                        w.Field(list.m_Count);
                                        w.PlainArray(list.m_Count, list.m_NeighborArray);
                                    });
                        });
                    });
                    w.Field(n.m_ClipID);
                    w.Field(n.m_ClipIndex);
                    w.Field(n.m_Duration);
                    w.Field(n.m_CycleOffset);
                    w.Field(n.m_Mirror);
                });
            });
        });
    });
}

void WriteTransition(ImageWriter& w, const TransitionConstant& t)
{
    w.Struct(t, [&] {
        w.Field(t.m_ConditionConstantCount);
        w.Array(t.m_ConditionConstantCount, t.m_ConditionConstantArray,
                [&](const OffsetPtr<ConditionConstant>& field) {
                    // Copied whole, so the members of ConditionConstant must follow one another
                    // without gaps. A member of another size may need the fields to be listed one
                    // by one.
                    w.Pointer(field, [&](const ConditionConstant& c) { w.Struct(c, [&] { w.Field(c); }); });
                });
        w.Field(t.m_DestinationState);
        w.Field(t.m_ID);
        w.Field(t.m_UserID);
        w.Field(t.m_TransitionDuration);
        w.Field(t.m_TransitionOffset);
        w.Field(t.m_Atomic);
        w.Field(t.m_CanTransitionToSelf);
    });
}

// Used for the transitions of a state and for the any-state transitions of a machine. It writes
// only the array; the caller writes the count just before, at its own place in the structure.
void WriteTransitions(ImageWriter& w, uint32_t count, const OffsetPtr<OffsetPtr<TransitionConstant>>& field)
{
    w.Array(count, field, [&](const OffsetPtr<TransitionConstant>& item) {
        w.Pointer(item, [&](const TransitionConstant& t) { WriteTransition(w, t); });
    });
}

void WriteState(ImageWriter& w, const StateConstant& s)
{
    w.Struct(s, [&] {
        w.Field(s.m_TransitionConstantCount);
        WriteTransitions(w, s.m_TransitionConstantCount, s.m_TransitionConstantArray);
        w.Field(s.m_MotionSetCount);
        w.PlainArray(s.m_MotionSetCount, s.m_BlendTreeConstantIndexArray);
        // The leaf infos share m_MotionSetCount with the index array, and no second count is
        // written for them. Each holds an ID array of its own, so they are listed field by field.
        w.Array(s.m_MotionSetCount, s.m_LeafInfoArray, [&](const LeafInfoConstant& info) {
            w.Field(info.m_Count);
            w.PlainArray(info.m_Count, info.m_IDArray);
            w.Field(info.m_IndexOffset);
        });
        w.Field(s.m_BlendTreeCount);
        w.Array(s.m_BlendTreeCount, s.m_BlendTreeConstantArray, [&](const OffsetPtr<BlendTreeConstant>& item) {
            w.Pointer(item, [&](const BlendTreeConstant& tree) { WriteBlendTree(w, tree); });
        });
        w.Field(s.m_NameID);
        w.Field(s.m_PathID);
        w.Field(s.m_TagID);
        w.Field(s.m_Speed);
        w.Field(s.m_CycleOffset);
        w.Field(s.m_IKOnFeet);
        w.Field(s.m_Loop);
        w.Field(s.m_Mirror);
    });
}

// Walks layers, then state machines with their states, then the two value tables. Every level is
// reached through a pointer, so a null entry at any of them is written as null and its subtree is
// left out.
void WriteController(ImageWriter& w, const ControllerConstant& c)
{
    w.Struct(c, [&] {
        w.Field(c.m_LayerCount);
        w.Array(c.m_LayerCount, c.m_LayerArray, [&](const OffsetPtr<LayerConstant>& item) {
            w.Pointer(item, [&](const LayerConstant& l) {
                w.Struct(l, [&] {
                    w.Field(l.m_StateMachineIndex);
                    w.Field(l.m_StateMachineMotionSetIndex);
                    w.Field(l.m_BodyMask);
                    // A layer without a skeleton mask keeps a null pointer.
                    w.Pointer(l.m_SkeletonMask, [&](const SkeletonMask& m) {
                        w.Struct(m, [&] {
                            w.Field(m.m_Count);
                            w.PlainArray(m.m_Count, m.m_Data);
                        });
                    });
                    w.Field(l.m_Binding);
                    w.Field(l.m_LayerBlendingMode);
                    w.Field(l.m_DefaultWeight);
                    w.Field(l.m_IKPass);
                    w.Field(l.m_SyncedLayerAffectsTiming);
                });
            });
        });
        w.Field(c.m_StateMachineCount);
        w.Array(c.m_StateMachineCount, c.m_StateMachineArray, [&](const OffsetPtr<StateMachineConstant>& item) {
            w.Pointer(item, [&](const StateMachineConstant& m) {
                w.Struct(m, [&] {
                    w.Field(m.m_StateConstantCount);
                    w.Array(m.m_StateConstantCount, m.m_StateConstantArray, [&](const OffsetPtr<StateConstant>& s) {
                        w.Pointer(s, [&](const StateConstant& state) { WriteState(w, state); });
                    });
                    w.Field(m.m_AnyStateTransitionConstantCount);
                    WriteTransitions(w, m.m_AnyStateTransitionConstantCount, m.m_AnyStateTransitionConstantArray);
                    w.Field(m.m_DefaultState);
                    w.Field(m.m_MotionSetCount);
                });
            });
        });
        w.Pointer(c.m_Values, [&](const ValueArrayConstant& v) { WriteValueConstant(w, v); });
        w.Pointer(c.m_DefaultValues, [&](const ValueArray& v) { WriteValueArray(w, v); });
    });
}
// Mirrors WriteValueArray count for count, but for the mask structure; a new kind of value has to
// be added to both.
void WriteValueMask(ImageWriter& w, const ValueArrayMask& m)
{
    w.Struct(m, [&] {
        w.Field(m.m_BoolCount);
        w.PlainArray(m.m_BoolCount, m.m_BoolValues);
        w.Field(m.m_IntCount);
        w.PlainArray(m.m_IntCount, m.m_IntValues);
        w.Field(m.m_FloatCount);
        w.PlainArray(m.m_FloatCount, m.m_FloatValues);
        w.Field(m.m_PositionCount);
        w.PlainArray(m.m_PositionCount, m.m_PositionValues);
        w.Field(m.m_QuaternionCount);
        w.PlainArray(m.m_QuaternionCount, m.m_QuaternionValues);
        w.Field(m.m_ScaleCount);
        w.PlainArray(m.m_ScaleCount, m.m_ScaleValues);
    });
}

// The state a machine has reached while running. Times, durations and flags are copied as they
// are, so the image captures a transition in the middle.
void WriteStateMachineMemory(ImageWriter& w, const StateMachineMemory& m)
{
    w.Struct(m, [&] {
        w.Field(m.m_MotionSetCount);
        w.PlainArray(m.m_MotionSetCount, m.m_MotionSetAutoWeightArray);
        w.Field(m.m_CurrentStateIndex);
        w.Field(m.m_NextStateIndex);
        w.Field(m.m_TransitionId);
        w.Field(m.m_CurrentStatePreviousTime);
        w.Field(m.m_NextStatePreviousTime);
        w.Field(m.m_CurrentStateDuration);
        w.Field(m.m_NextStateDuration);
        w.Field(m.m_ExitStateDuration);
        w.Field(m.m_TransitionTime);
        w.Field(m.m_TransitionDuration);
        w.Field(m.m_TransitionOffset);
        w.Field(m.m_InInterruptedTransition);
        w.Field(m.m_InTransition);
        w.Field(m.m_ActiveGotoState);
    });
}

void WriteControllerMemory(ImageWriter& w, const ControllerMemory& m)
{
    w.Struct(m, [&] {
        w.Field(m.m_StateMachineCount);
        w.Array(m.m_StateMachineCount, m.m_StateMachineMemory, [&](const OffsetPtr<StateMachineMemory>& machine) {
            w.Pointer(machine, [&](const StateMachineMemory& s) { WriteStateMachineMemory(w, s); });
        });
        w.Field(m.m_LayerCount);
        // One blending state per layer, placed directly in the array. The same m_LayerCount sizes
        // the layer weights below.
        w.Array(m.m_LayerCount, m.m_InteruptedTransitionsBlendingStateArray, [&](const BlendingState& b) {
            w.Pointer(b.m_DynamicValuesBlending, [&](const ValueArray& a) { WriteValueArray(w, a); });
            w.Pointer(b.m_DynamicValuesBlendingMask, [&](const ValueArrayMask& mask) { WriteValueMask(w, mask); });
            w.Pointer(b.m_MotionBlending, [&](const MotionOutput& motion) {
                // Padding follows the last member, m_GravityWeight. FieldEndingAt already fills
                // the block to its full size, so closing it adds nothing.
                w.Struct(motion, [&] { w.FieldEndingAt(motion, motion.m_GravityWeight); });
            });
            w.Pointer(b.m_HumanPoseBlending, [&](const HumanPose& pose) {
                // The pose is a pointer's target here, so it needs the block that a clip's
                // embedded pose does without.
                w.Struct(pose, [&] { WriteHumanPoseFields(w, pose); });
            });
            w.Field(b.m_BlendFactor);
        });
        w.PlainArray(m.m_LayerCount, m.m_LayerWeights);
        w.Pointer(m.m_Values, [&](const ValueArray& a) { WriteValueArray(w, a); });
    });
}
} // namespace

// The skeletons and poses are separate targets, each written by the same helper. Optional parts,
// such as the human, need no test here because Pointer handles null.
void WriteAvatarImage(const AvatarConstant& a, dynamic_array<UInt8>& image)
{
    ImageWriter w(image);
    w.Struct(a, [&] {
        w.Pointer(a.m_AvatarSkeleton, [&](const Skeleton& s) { WriteSkeleton(w, s); });
        w.Pointer(a.m_AvatarSkeletonPose, [&](const SkeletonPose& p) { WritePose(w, p); });
        w.Pointer(a.m_DefaultPose, [&](const SkeletonPose& p) { WritePose(w, p); });
        w.Field(a.m_SkeletonNameIDCount);
        w.PlainArray(a.m_SkeletonNameIDCount, a.m_SkeletonNameIDArray);
        w.Pointer(a.m_Human, [&](const Human& h) { WriteHuman(w, h); });
        w.Field(a.m_HumanSkeletonIndexCount);
        w.PlainArray(a.m_HumanSkeletonIndexCount, a.m_HumanSkeletonIndexArray);
        w.Field(a.m_HumanSkeletonReverseIndexCount);
        w.PlainArray(a.m_HumanSkeletonReverseIndexCount, a.m_HumanSkeletonReverseIndexArray);
        w.Field(a.m_RootMotionBoneIndex);
        w.Field(a.m_RootMotionBoneX);
        w.Pointer(a.m_RootMotionSkeleton, [&](const Skeleton& s) { WriteSkeleton(w, s); });
        w.Pointer(a.m_RootMotionSkeletonPose, [&](const SkeletonPose& p) { WritePose(w, p); });
        w.Field(a.m_RootMotionSkeletonIndexCount);
        w.PlainArray(a.m_RootMotionSkeletonIndexCount, a.m_RootMotionSkeletonIndexArray);
    });
}

// A single tree as the root of its own image, written by the same function as the trees inside a
// state.
void WriteBlendTreeImage(const BlendTreeConstant& tree, dynamic_array<UInt8>& image)
{
    ImageWriter w(image);
    WriteBlendTree(w, tree);
}

void WriteControllerImage(const ControllerConstant& controller, dynamic_array<UInt8>& image)
{
    ImageWriter w(image);
    WriteController(w, controller);
}

void WriteClipImage(const ClipMuscleConstant& m, dynamic_array<UInt8>& image)
{
    ImageWriter w(image);
    w.Struct(m, [&] {
        // The delta pose is embedded at this place in the clip, so its fields go into the clip's
        // block. Padding at its end is filled when m_StartX is reached.
        WriteHumanPoseFields(w, m.m_DeltaPose);
        w.Field(m.m_StartX);
        w.Field(m.m_LeftFootStartX);
        w.Field(m.m_RightFootStartX);
        w.Field(m.m_MotionStartX);
        w.Field(m.m_MotionStopX);
        w.Field(m.m_AverageSpeed);
        w.Pointer(m.m_Clip, [&](const Clip& c) {
            w.Struct(c, [&] {
                // The streamed, dense and constant clips are members of Clip, not targets, so
                // their fields go into the block of Clip, in order, without a Struct each.
                w.Field(c.m_StreamedClip.dataSize);
                // dataSize is used as a number of elements, not bytes: Array multiplies it by the
                // element size.
                w.PlainArray(c.m_StreamedClip.dataSize, c.m_StreamedClip.data);
                w.Field(c.m_StreamedClip.curveCount);
                w.Field(c.m_DenseClip.m_FrameCount);
                w.Field(c.m_DenseClip.m_CurveCount);
                w.Field(c.m_DenseClip.m_SampleRate);
                w.Field(c.m_DenseClip.m_BeginTime);
                // The array's length is this stored size; it is not worked out from the frame and
                // curve counts.
                w.Field(c.m_DenseClip.m_SampleArraySize);
                w.PlainArray(c.m_DenseClip.m_SampleArraySize, c.m_DenseClip.m_SampleArray);
                w.Field(c.m_ConstantClip.dataSize);
                w.PlainArray(c.m_ConstantClip.dataSize, c.m_ConstantClip.data);
                w.Pointer(c.m_Binding, [&](const ValueArrayConstant& v) { WriteValueConstant(w, v); });
            });
        });
        w.Field(m.m_StartTime);
        w.Field(m.m_StopTime);
        w.Field(m.m_OrientationOffsetY);
        w.Field(m.m_Level);
        w.Field(m.m_CycleOffset);
        w.Field(m.m_AverageAngularSpeed);
        w.Field(m.m_IndexArray);
        w.Field(m.m_ValueArrayDeltaCount);
        w.PlainArray(m.m_ValueArrayDeltaCount, m.m_ValueArrayDelta);
        w.Field(m.m_Mirror);
        w.Field(m.m_LoopTime);
        w.Field(m.m_LoopBlend);
        w.Field(m.m_LoopBlendOrientation);
        w.Field(m.m_LoopBlendPositionY);
        w.Field(m.m_LoopBlendPositionXZ);
        w.Field(m.m_KeepOriginalOrientation);
        w.Field(m.m_KeepOriginalPositionY);
        w.Field(m.m_KeepOriginalPositionXZ);
        w.Field(m.m_HeightFromFeet);
    });
}

// Holds what an avatar has reached while running, down to its state machines. The controller
// memory comes first and may be null, in which case only the avatar's own fields follow.
void WriteAvatarMemoryImage(const AvatarMemory& m, dynamic_array<UInt8>& image)
{
    ImageWriter w(image);
    w.Struct(m, [&] {
        w.Pointer(m.m_ControllerMemory, [&](const ControllerMemory& c) { WriteControllerMemory(w, c); });
        w.Field(m.m_AvatarX);
        w.Field(m.m_LeftFootX);
        w.Field(m.m_RightFootX);
        w.Field(m.m_Pivot);
        w.Field(m.m_PivotWeight);
        w.Field(m.m_FirstEval);
        w.Field(m.m_SkeletonPoseOutputReady);
    });
}
} // namespace sarvelimages
