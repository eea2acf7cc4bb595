// The image validators: every builder image passes; cut-off, misplaced and
// deliberately corrupted copies are refused with a message that names what
// failed, before anything follows a pointer into them.

#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/animation/tests/SarvelRig.h"
#include "Runtime/animation/tests/SarvelTestImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace sarvel;

namespace
{

using Check = std::function<bool(const void*, size_t, std::string&)>;

// Turns a validator that returns a typed root into a plain yes or no, so that validators for
// avatars, trees, controllers and clips fit in one table. A null root means refused, and the error
// text passes through unchanged.
template <class T>
Check Checker(const T* (*validate)(const void*, size_t, std::string&))
{
    return [validate](const void* image, size_t size, std::string& error) {
        return validate(image, size, error) != nullptr;
    };
}

struct Kind
{
    const char* image;
    Check check;
};

// The table is built on the first call and kept for the whole run. An image added here gets the
// intact, cut-off and misaligned checks; the corrupted fields have their own list in the second
// test.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"skeleton-chain.avatar", Checker(ValidateAvatar)},
        {"skeleton-humanoid.avatar", Checker(ValidateAvatar)},
        {"blendtree-1d.tree", Checker(ValidateBlendTree)},
        {"blendtree-nested.tree", Checker(ValidateBlendTree)},
        {"blendtree-freeform-directional.tree", Checker(ValidateBlendTree)},
        {"blendtree-simple-centre.tree", Checker(ValidateBlendTree)},
        {"controller.controller", Checker(ValidateController)},
        {"clip-walk.clip", Checker(ValidateClip)},
        {"clip-offset.clip", Checker(ValidateClip)},
    };
    return kinds;
}

// A corrupted copy of a validated image: `field` finds the bytes to change
// in the original, the copy gets `value` there.
template <class T, class V>
std::string RefusalOf(const char* name, const T* (*validate)(const void*, size_t, std::string&),
                      const std::function<const void*(const T&)>& field, V value)
{
    // The root returned by LoadValid points into this image, so the image has to stay alive until
    // the offset has been taken.
    sarvel_rig::Image image;
    std::string error;
    const T* root = sarvel_rig::LoadValid(SarvelTestImage(name), image, validate, error);
    // A refused original has no root to hand to `field`, so the function leaves here and the
    // reason travels back in the text that the case prints on failure.
    if (root == nullptr)
        return "the original is refused: " + error;
    // `field` returns an address inside the loaded original. Subtracting the start of the image
    // turns it into a byte offset that is equally valid in the copy, which lies at another
    // address. For example, a field 48 bytes into the original is overwritten 48 bytes into the
    // copy.
    const size_t offset =
        static_cast<size_t>(static_cast<const char*>(field(*root)) - static_cast<const char*>(image.data));
    // The change goes into a separate copy, so the original stays as it was validated.
    sarvel_rig::Image copy;
    copy.Assign(image.data, image.size);
    // The type of `value` decides how many bytes change. The cases therefore spell it out, as in
    // uint8_t(2) for a flag or int64_t(1) << 40 for an eight-byte reference; a type wider than the
    // field would also overwrite its neighbour, and the refusal could then come from the wrong
    // field.
    std::memcpy(static_cast<char*>(copy.data) + offset, &value, sizeof(V));
    error.clear();
    // An accepted copy yields a word that holds none of the expected fragments, so the case fails
    // and prints it.
    if (validate(copy.data, copy.size, error) != nullptr)
        return "accepted";
    return error;
}
} // namespace

TEST(SarvelValidation, TheBuilderImagesPassAndEveryCutOffCopyIsRefused)
{
    for (const Kind& kind : Kinds())
    {
        sarvel_rig::Image image;
        ASSERT_TRUE(image.Load(SarvelTestImage(kind.image)));
        std::string error;
        EXPECT_TRUE(kind.check(image.data, image.size, error)) << kind.image << ": " << error;
        size_t refused = 0;
        // Tries every length from 0 to one byte short of the full image, which makes exactly
        // image.size cuts. Each one is copied and validated afresh, so the time grows steeply with
        // the size of the image; large images would make this test slow.
        for (size_t size = 0; size < image.size; ++size)
        {
            sarvel_rig::Image cut;
            cut.Assign(image.data, size);
            error.clear();
            // A refusal counts only if it comes with a message. The error is cleared before each
            // check, so text left from an earlier cut can't stand in for a missing one.
            if (!kind.check(cut.data, size, error) && !error.empty())
                ++refused;
        }
        EXPECT_EQ(refused, image.size) << kind.image;
        // The same bytes 4 bytes off their alignment.
        std::vector<uint8_t> shifted(image.size + 32);
        // Steps forward to the next 16-byte boundary and then 4 bytes past it. If the buffer
        // starts 8 past a boundary, (16 - 8) % 16 + 4 = 12 bytes are skipped; if it starts on one,
        // the outer % 16 turns 16 into 0 and 4 are skipped. The skip is at most 15 + 4 = 19 bytes,
        // which the 32 spare bytes cover.
        uint8_t* at = shifted.data() + (16 - reinterpret_cast<uintptr_t>(shifted.data()) % 16) % 16 + 4;
        std::memcpy(at, image.data, image.size);
        error.clear();
        EXPECT_FALSE(kind.check(at, image.size, error)) << kind.image;
        // The bytes are intact, so the message must speak of alignment; a refusal for another
        // reason would not show that the address was checked.
        EXPECT_NE(error.find("aligned"), std::string::npos) << kind.image << ": " << error;
    }
}

TEST(SarvelValidation, CorruptedFieldsAreRefusedByName)
{
    using Avatar = std::function<const void*(const AvatarConstant&)>;
    using Tree = std::function<const void*(const BlendTreeConstant&)>;
    using Controller = std::function<const void*(const ControllerConstant&)>;
    using ClipField = std::function<const void*(const ClipMuscleConstant&)>;
    // `refusal` is the validator's whole message and `expected` a fragment of it. The messages are
    // produced while the array is being initialised, so every corruption has already run when the
    // loop below starts.
    struct Case
    {
        std::string refusal;
        const char* expected;
    };
    // Each case changes one field and leaves the rest of the image valid, so the message can be
    // tied to that field. Node 3 with parent 5 points forward, while node 0 with parent 0 is no
    // longer a root. Some fragments quote the written value, such as "blend type 4"; "human bone
    // 5" quotes the index of the entry that received 24. In the streamed clip, data[0] is
    // overwritten as a float time and data[2] as an integer curve index, although both belong to
    // the same array.
    const Case cases[] = {
        {RefusalOf<AvatarConstant>("skeleton-chain.avatar", ValidateAvatar,
                                   Avatar([](const AvatarConstant& a) { return &a.m_AvatarSkeleton->m_Node[3].m_ParentId; }),
                                   int32_t(5)),
         "not an earlier node"},
        {RefusalOf<AvatarConstant>("skeleton-chain.avatar", ValidateAvatar,
                                   Avatar([](const AvatarConstant& a) { return &a.m_AvatarSkeleton->m_Node[0].m_ParentId; }),
                                   int32_t(0)),
         "not the root"},
        {RefusalOf<AvatarConstant>(
             "skeleton-humanoid.avatar", ValidateAvatar,
             Avatar([](const AvatarConstant& a) { return &a.m_AvatarSkeleton->m_Node[2].m_AxesId; }), int32_t(999)),
         "has axes"},
        {RefusalOf<AvatarConstant>("skeleton-humanoid.avatar", ValidateAvatar,
                                   Avatar([](const AvatarConstant& a) { return &a.m_Human->m_HumanBoneIndex[5]; }),
                                   int32_t(24)),
         "human bone 5"},
        {RefusalOf<AvatarConstant>("skeleton-humanoid.avatar", ValidateAvatar,
                                   Avatar([](const AvatarConstant& a) { return &a.m_AvatarSkeleton->m_Node; }),
                                   int64_t(1) << 40),
         "outside the image"},
        {RefusalOf<BlendTreeConstant>(
             "blendtree-freeform-directional.tree", ValidateBlendTree,
             Tree([](const BlendTreeConstant& t) { return &t.m_NodeArray[0]->m_BlendType; }), uint32_t(4)),
         "blend type 4"},
        {RefusalOf<BlendTreeConstant>(
             "blendtree-freeform-directional.tree", ValidateBlendTree,
             Tree([](const BlendTreeConstant& t) { return &t.m_NodeArray[0]->m_ChildIndices[1]; }), uint32_t(9)),
         "has child"},
        // A bool of the file that is neither 0 nor 1 (undefined to read as a bool).
        {RefusalOf<BlendTreeConstant>("blendtree-nested.tree", ValidateBlendTree,
                                      Tree([](const BlendTreeConstant& t) { return &t.m_NodeArray[2]->m_Mirror; }),
                                      uint8_t(255)),
         "flag holds 255"},
        {RefusalOf<ControllerConstant>("controller.controller", ValidateController,
                                       Controller([](const ControllerConstant& c) {
                                           // The lambda takes the address of m_Loop and never
                                           // reads it. The 2 is written as a uint8_t, so no bool
                                           // with an invalid value is formed here.
                                           return &c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_Loop;
                                       }),
                                       uint8_t(2)),
         "flag holds 2"},
        {RefusalOf<BlendTreeConstant>("blendtree-freeform-directional.tree", ValidateBlendTree,
                                      Tree([](const BlendTreeConstant& t) {
                                          // The list at index 2 belongs to child 2, so writing 2
                                          // as its first entry makes the child its own neighbour.
                                          return &t.m_NodeArray[0]->m_Blend2dData->m_ChildNeighborListArray[2]
                                                      .m_NeighborArray[0];
                                      }),
                                      uint32_t(2)),
         "neighbour"},
        {RefusalOf<BlendTreeConstant>("blendtree-1d.tree", ValidateBlendTree,
                                      Tree([](const BlendTreeConstant& t) {
                                          // The first threshold is raised to 5.0 while the others
                                          // stay. This works as long as the image's second
                                          // threshold is below 5.0; otherwise the sequence would
                                          // still rise and the copy would pass.
                                          return &t.m_NodeArray[0]->m_Blend1dData->m_ChildThresholdArray[0];
                                      }),
                                      5.0f),
         "thresholds decrease"},
        {RefusalOf<BlendTreeConstant>(
             "blendtree-1d.tree", ValidateBlendTree,
             Tree([](const BlendTreeConstant& t) { return &t.m_NodeArray[0]->m_Blend1dData->m_ChildCount; }),
             uint32_t(2)),
         "thresholds for"},
        {RefusalOf<ControllerConstant>("controller.controller", ValidateController,
                                       Controller([](const ControllerConstant& c) {
                                           // Relies on the first state of the first machine having
                                           // a transition with at least one condition. If
                                           // controller.controller is rebuilt without one, this
                                           // chain of accesses reads past what the image holds.
                                           return &c.m_StateMachineArray[0]->m_StateConstantArray[0]
                                                       ->m_TransitionConstantArray[0]
                                                       ->m_ConditionConstantArray[0]
                                                       ->m_ConditionMode;
                                       }),
                                       uint32_t(8)),
         "condition mode 8"},
        {RefusalOf<ControllerConstant>("controller.controller", ValidateController,
                                       Controller([](const ControllerConstant& c) {
                                           // Needs a controller whose first machine has fewer than
                                           // 78 states, so that index 77 names none of them.
                                           return &c.m_StateMachineArray[0]->m_StateConstantArray[0]
                                                       ->m_TransitionConstantArray[0]
                                                       ->m_DestinationState;
                                       }),
                                       uint32_t(77)),
         "transition to state 77"},
        {RefusalOf<ControllerConstant>(
             "controller.controller", ValidateController,
             Controller([](const ControllerConstant& c) { return &c.m_LayerArray[0]->m_StateMachineMotionSetIndex; }),
             uint32_t(5)),
         "motion set 5"},
        {RefusalOf<ControllerConstant>(
             "controller.controller", ValidateController,
             Controller([](const ControllerConstant& c) { return &c.m_StateMachineArray[1]->m_DefaultState; }),
             uint32_t(40)),
         "starts in state 40"},
        {RefusalOf<ControllerConstant>("controller.controller", ValidateController,
                                       Controller([](const ControllerConstant& c) {
                                           // 0x7FFFFFF0 is 2147483632, the number in the expected
                                           // message. It lies 16 below 2^31, so adding a leaf
                                           // count of 16 or more would overflow a signed 32-bit
                                           // sum; the value has to be refused as an offset that is
                                           // too large.
                                           return &c.m_StateMachineArray[0]->m_StateConstantArray[1]
                                                       ->m_LeafInfoArray[0]
                                                       .m_IndexOffset;
                                       }),
                                       uint32_t(0x7FFFFFF0)),
         "leaves at 2147483632"},
        {RefusalOf<ClipMuscleConstant>(
             "clip-walk.clip", ValidateClip,
             ClipField([](const ClipMuscleConstant& m) { return &m.m_Clip->m_StreamedClip.data[2]; }), uint32_t(999)),
         "keys curve 999"},
        {RefusalOf<ClipMuscleConstant>(
             "clip-walk.clip", ValidateClip,
             ClipField([](const ClipMuscleConstant& m) { return &m.m_Clip->m_StreamedClip.data[0]; }), 1e30f),
         "goes back in time"},
        {RefusalOf<ClipMuscleConstant>(
             "clip-walk.clip", ValidateClip,
             ClipField([](const ClipMuscleConstant& m) { return &m.m_Clip->m_DenseClip.m_FrameCount; }), int32_t(2)),
         "dense clip holds"},
        {RefusalOf<ClipMuscleConstant>(
             "clip-walk.clip", ValidateClip,
             ClipField([](const ClipMuscleConstant& m) { return &m.m_Clip->m_StreamedClip.curveCount; }),
             uint32_t(0x7FFFFFFF)),
         "holds only"},
    };
    // EXPECT instead of ASSERT lets the loop go on after a mismatch, so one run reports every case
    // that fails.
    for (const Case& c : cases)
        EXPECT_NE(c.refusal.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\", got \""
                                                                 << c.refusal << "\"";
}
