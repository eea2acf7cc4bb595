// The serialized forms of animation curves and gradients, through the real
// transfer kinds: layouts, bytes, round trips and damaged data.

#include "Runtime/core/math/AnimationCurve.h"
#include "Runtime/core/math/Gradient.h"
#include "Runtime/objects/serialize/tests/SerializeTestSupport.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace serializetest;

namespace
{
// Values pass through their own Transfer method by way of Write and Read, while type trees are
// flattened into lists and compared node by node with lists built by hand. Int32, Float and Concat
// assemble bytes without the writer, so a layout error that the writer and reader share, which a
// round trip cannot show, still fails against them. Damaged input is either assembled the same way
// or made by patching single bytes of a good write. The flags given to Write must also be given to
// Read, because they decide the byte order.
constexpr float kInf = std::numeric_limits<float>::infinity();

// One type tree node reduced to the properties the tests pin. Names are copied into strings, so a
// list of nodes does not depend on the tree it came from.
struct Node
{
    int depth;
    std::string name;
    std::string type;
    int byteSize;
    bool operator==(const Node&) const = default;
};

// gtest finds this operator when a comparison fails and prints a node such as "4 time : float (4)"
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Node& n)
{
    return out << n.depth << " " << n.name << " : " << n.type << " (" << n.byteSize << ")";
}

// Pre-order walk: a parent is added before its children, and children keep their stored order.
// With the depth in each node, the flat list still determines the shape of the tree, so comparing
// lists compares trees.
void Flatten(const TypeTree& tree, int depth, std::vector<Node>& out)
{
    out.push_back({depth, tree.m_Name.c_str(), tree.m_Type.c_str(), tree.m_ByteSize});
    for (const TypeTree& child : tree.m_Children)
        Flatten(child, depth + 1, out);
}

std::vector<Node> Flatten(const TypeTree& tree)
{
    std::vector<Node> out;
    Flatten(tree, 0, out);
    return out;
}

// Takes a non-const reference because the same Transfer method serves reading and writing.
template <class T>
Bytes Write(T& value, TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    return WriteWith([&](BinaryWriteTransfer& transfer) { value.Transfer(transfer); }, flags);
}

// A read that stops early or runs past the written data fails here, even if the values it produced
// look right.
template <class T>
void Read(const Bytes& bytes, T& value, TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    const size_t end = ReadWith(bytes, [&](BinaryReadTransfer& transfer) { value.Transfer(transfer); }, flags);
    EXPECT_EQ(end, bytes.size()) << "the read must consume exactly what was written";
}

// Lowest byte first whatever the host's byte order: 2 becomes 2, 0, 0, 0. The shifts are done on
// the unsigned value, so a negative number such as -3 gives its two's complement bytes.
Bytes Int32(SInt32 v)
{
    const UInt32 u = static_cast<UInt32>(v);
    return {UInt8(u), UInt8(u >> 8), UInt8(u >> 16), UInt8(u >> 24)};
}

// The bit pattern is copied, not the number converted, so infinity keeps its encoding. 0.5f has
// the bits 0x3F000000 and becomes 0, 0, 0, 63.
Bytes Float(float f)
{
    UInt32 u;
    std::memcpy(&u, &f, 4);
    return Int32(static_cast<SInt32>(u));
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Gives each component its own number, so swapped or dropped components show up: base 1 yields 1,
// 1.25, 1.5 for a Vector3f. An infinite base makes every component infinite.
template <class T>
T Value(float base)
{
    T v;
    float* c = CurveValueTraits<T>::Components(v);
    for (int i = 0; i < CurveValueTraits<T>::kComponents; ++i)
        c[i] = base + 0.25f * i;
    return v;
}

// Three unevenly spaced keys, one with an infinite out slope. The two wrap modes differ, so
// exchanging them on the way through a file would be noticed; 2 and 4 are stored as the internal
// codes 1 and 0.
template <class T>
TypedAnimationCurve<T> SampleCurve()
{
    TypedAnimationCurve<T> curve;
    curve.AddKey(TypedKeyframe<T>(0.0f, Value<T>(1.0f), Value<T>(0.0f), Value<T>(2.0f)));
    curve.AddKey(TypedKeyframe<T>(0.5f, Value<T>(-1.0f), Value<T>(3.0f), Value<T>(kInf)));
    curve.AddKey(TypedKeyframe<T>(2.0f, Value<T>(4.0f), Value<T>(-2.0f), Value<T>(0.5f)));
    curve.SetPreInfinity(2);
    curve.SetPostInfinity(4);
    return curve;
}

template <class T>
void ExpectCurveTypeTree(const char* valueType, std::vector<const char*> components, int keySize)
{
    SCOPED_TRACE(valueType);
    // The curve stays empty on purpose: the tree must describe the key layout even when there is
    // no key to visit.
    TypedAnimationCurve<T> curve;
    TypeTree tree;
    GenerateTypeTree(curve, "AnimationCurve", tree);
    EXPECT_EQ(tree.m_Version, 2);

    // Each component is a four-byte float. A key is its time plus three such values, so a Vector3f
    // key takes 4 + 3 * 12 = 40 bytes, the keySize its caller passes.
    const int valueSize = static_cast<int>(components.size()) * 4;
    std::vector<Node> expected = {
        {0, "Base", "AnimationCurve", -1},
        {1, "m_Curve", "vector", -1},
        {2, "Array", "Array", -1},
        {3, "size", "int", 4},
        {3, "data", "Keyframe", keySize},
        {4, "time", "float", 4},
    };
    for (const char* field : {"value", "inSlope", "outSlope"})
    {
        // A single float is a leaf, while a compound value is a node of its own with one child per
        // component. The whole list therefore has 11 nodes for float, 20 for Vector3f and 23 for
        // Quaternionf.
        if (components.size() == 1)
            expected.push_back({4, field, "float", 4});
        else
        {
            expected.push_back({4, field, valueType, valueSize});
            for (const char* component : components)
                expected.push_back({5, component, "float", 4});
        }
    }
    expected.push_back({1, "m_PreInfinity", "int", 4});
    expected.push_back({1, "m_PostInfinity", "int", 4});

    const std::vector<Node> actual = Flatten(tree);
    // Has to be fatal: the loop below indexes both lists by the expected size.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "node " << i;
}

template <class T>
void ExpectCurveRoundTrip(TransferInstructionFlags flags)
{
    TypedAnimationCurve<T> original = SampleCurve<T>();
    const Bytes bytes = Write(original, flags);

    // The target had keys and warm caches of its own.
    TypedAnimationCurve<T> copy;
    copy.AddKey(TypedKeyframe<T>(0.0f, Value<T>(9.0f)));
    copy.AddKey(TypedKeyframe<T>(1.0f, Value<T>(8.0f)));
    // Fills the cache from the old keys, so the checks after the read can tell whether it was
    // reset.
    copy.EvaluateClamped(0.25f);
    Read(bytes, copy, flags);

    // Three and not five: reading replaces the target's two keys instead of adding to them.
    ASSERT_EQ(copy.GetKeyCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        // Compares bits rather than values, so even a change from 0 to -0 counts as a difference.
        EXPECT_EQ(std::memcmp(&copy.GetKey(i), &original.GetKey(i), sizeof(TypedKeyframe<T>)), 0) << "key " << i;
    }
    EXPECT_EQ(copy.GetPreInfinityInternal(), 1);
    EXPECT_EQ(copy.GetPostInfinityInternal(), 0);
    // An infinite time is the reset state of a cache. Both must be checked before the evaluations
    // below, which use the curve again.
    EXPECT_EQ(copy.GetEvaluationCache().time, kInf);
    EXPECT_EQ(copy.GetClampCache().time, kInf);
    // Covers times before the first key at 0, between keys, and after the last key at 2.
    for (float t : {-1.0f, 0.25f, 0.75f, 1.5f, 3.0f})
    {
        const T expected = original.EvaluateClamped(t);
        const T actual = copy.EvaluateClamped(t);
        EXPECT_EQ(std::memcmp(&expected, &actual, sizeof(T)), 0) << t;
    }
    EXPECT_EQ(Write(copy, flags), bytes);
}

Bytes GradientBytes(Gradient& gradient)
{
    return Write(gradient);
}

// Eight four-byte key words and sixteen two-byte times come first, which puts the colour count at
// byte 64 and the alpha count at 65. Both are single bytes, so a test can patch them without
// regard to byte order.
constexpr size_t kColorCountOffset = 8 * 4 + 16 * 2;
constexpr size_t kAlphaCountOffset = kColorCountOffset + 1;
} // namespace

TEST(AnimationCurve, TypeTree)
{
    ExpectCurveTypeTree<float>("float", {"x"}, 16);
    ExpectCurveTypeTree<Vector3f>("Vector3f", {"x", "y", "z"}, 40);
    ExpectCurveTypeTree<Quaternionf>("Quaternionf", {"x", "y", "z", "w"}, 52);
}

TEST(AnimationCurve, BinaryLayout)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.5f, 2.0f, -1.0f, kInf));
    curve.AddKey(Keyframe(1.5f, 3.0f, 0.25f, 4.0f));
    curve.SetPreInfinity(2);
    curve.SetPostInfinity(4);
    // The key count, then time, value, in slope and out slope of each key, then the two wrap
    // codes: eleven words, 44 bytes. Modes 2 and 4 appear as codes 1 and 0.
    const Bytes expected = Concat({Int32(2), Float(0.5f), Float(2.0f), Float(-1.0f), Float(kInf), Float(1.5f),
                                   Float(3.0f), Float(0.25f), Float(4.0f), Int32(1), Int32(0)});
    EXPECT_EQ(Write(curve), expected);

    AnimationCurve empty;
    // Without keys only the zero count and the default code 2 for both ends remain.
    EXPECT_EQ(Write(empty), Concat({Int32(0), Int32(2), Int32(2)}));
}

TEST(AnimationCurve, RoundTripIsByteIdentical)
{
    for (TransferInstructionFlags flags : {kNoTransferInstructionFlags, kSwapEndianess})
    {
        SCOPED_TRACE(flags);
        ExpectCurveRoundTrip<float>(flags);
        ExpectCurveRoundTrip<Vector3f>(flags);
        ExpectCurveRoundTrip<Quaternionf>(flags);
    }
}

TEST(AnimationCurve, KeysOutOfOrderInAFileAreKeptAndEvaluateSafely)
{
    struct Case
    {
        const char* name;
        std::vector<float> times;
        // Raw stored codes, not the arguments of SetPreInfinity and SetPostInfinity; the last case
        // uses values outside the known ones.
        SInt32 pre, post;
    } cases[] = {
        {"falling", {3, 2, 1, 0}, 1, 1},
        {"falling, ping-pong", {3, 2, 1, 0}, 0, 0},
        {"zigzag", {0, 2, 1, 3}, 1, 0},
        {"last before first", {0, 2, -1}, 1, 1},
        {"all at one time", {1, 1, 1}, 0, 1},
        {"unknown wrap codes", {0, 1, 2}, 7, -3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes bytes = Int32(static_cast<SInt32>(c.times.size()));
        for (size_t i = 0; i < c.times.size(); ++i)
            bytes = Concat({bytes, Float(c.times[i]), Float(float(i)), Float(1.0f), Float(-1.0f)});
        bytes = Concat({bytes, Int32(c.pre), Int32(c.post)});

        AnimationCurve curve;
        Read(bytes, curve);
        ASSERT_EQ(curve.GetKeyCount(), static_cast<int>(c.times.size()));
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(curve.GetKey(int(i)).time, c.times[i]);
        EXPECT_EQ(curve.GetPreInfinityInternal(), c.pre);
        EXPECT_EQ(curve.GetPostInfinityInternal(), c.post);
        // Steps well past both ends of the key times, so wrapping runs as well as the search. The
        // evaluated values are not compared, since unsorted keys have no agreed result; the calls
        // must only return.
        for (float t = -7.0f; t < 7.0f; t += 0.37f)
        {
            curve.Evaluate(t);
            curve.EvaluateClamped(t);
            const int index = curve.FindIndex(t);
            // An index names the left key of a segment, so the largest is two below the key count,
            // and -1 means none. Four keys allow -1 to 2.
            EXPECT_TRUE(index >= -1 && index <= curve.GetKeyCount() - 2) << index;
        }
        // Written after the evaluations, so it also shows that evaluating neither sorts the keys
        // nor normalises the wrap codes.
        EXPECT_EQ(Write(curve), bytes) << "read as stored, written as read";
    }
}

TEST(Gradient, TypeTree)
{
    Gradient gradient;
    TypeTree tree;
    GenerateTypeTree(gradient, "GradientNEW", tree);
    // Eight keys, sixteen times and two counts, each a field of its own rather than an array.
    ASSERT_EQ(tree.m_Children.size(), 26u);

    std::vector<Node> expected = {{0, "Base", "GradientNEW", tree.m_ByteSize}};
    for (int i = 0; i < 8; ++i)
    {
        expected.push_back({1, "key" + std::to_string(i), "ColorRGBA", 4});
        expected.push_back({2, "rgba", "unsigned int", 4});
    }
    for (const char* prefix : {"ctime", "atime"})
        for (int i = 0; i < 8; ++i)
            expected.push_back({1, prefix + std::to_string(i), "UInt16", 2});
    expected.push_back({1, "m_NumColorKeys", "UInt8", 1});
    expected.push_back({1, "m_NumAlphaKeys", "UInt8", 1});
    EXPECT_EQ(Flatten(tree), expected);

    for (const TypeTree& field : tree.m_Children)
        EXPECT_NE(field.m_MetaFlag & kHideInEditorMask, 0u) << field.m_Name.c_str();
    EXPECT_NE(tree.m_Children.back().m_MetaFlag & kAlignBytesFlag, 0u) << "aligned after the counts";
}

TEST(Gradient, BinaryLayoutAndRoundTrip)
{
    Gradient gradient;
    const GradientColorKey colors[] = {{ColorRGBAf(1.0f, 0.0f, 0.0f), 0.0f},
                                       {ColorRGBAf(0.0f, 0.5f, 0.0f), 0.25f},
                                       {ColorRGBAf(0.0f, 0.0f, 1.0f), 1.0f}};
    const GradientAlphaKey alphas[] = {{0.2f, 0.0f}, {1.0f, 0.5f}};
    gradient.SetKeys(colors, 3, alphas, 2);

    const Bytes bytes = GradientBytes(gradient);
    ASSERT_EQ(bytes.size(), 68u) << "8 words, 16 times, 2 counts, aligned to 4";
    // Key words with r in the lowest byte; alpha key i in byte 3 of word i.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), (Bytes{255, 0, 0, 51, 0, 128, 0, 255, 0, 0, 255, 0}));
    // Colour times 0, 16384, 65535, then alpha times 0, 32768.
    EXPECT_EQ(Bytes(bytes.begin() + 32, bytes.begin() + 38), (Bytes{0, 0, 0, 64, 255, 255}));
    EXPECT_EQ(Bytes(bytes.begin() + 48, bytes.begin() + 52), (Bytes{0, 0, 0, 128}));
    EXPECT_EQ(bytes[kColorCountOffset], 3);
    EXPECT_EQ(bytes[kAlphaCountOffset], 2);
    EXPECT_EQ(bytes[66], 0);
    EXPECT_EQ(bytes[67], 0);

    for (TransferInstructionFlags flags : {kNoTransferInstructionFlags, kSwapEndianess})
    {
        SCOPED_TRACE(flags);
        const Bytes written = Write(gradient, flags);
        Gradient copy;
        Read(written, copy, flags);
        EXPECT_EQ(Write(copy, flags), written);
        for (float t : {0.0f, 0.1f, 0.25f, 0.6f, 1.0f})
            EXPECT_EQ(copy.Evaluate(t), gradient.Evaluate(t)) << t;
    }
}

TEST(Gradient, KeyCountsFromAFileAreRepairedOrCut)
{
    struct Case
    {
        UInt8 colorCount, alphaCount;
        int expectedColor, expectedAlpha;
        bool reported;
    } cases[] = {
        {2, 2, 2, 2, false},   {8, 8, 8, 8, false},     {9, 2, 8, 2, true},  {2, 255, 2, 8, true},
        {255, 0, 8, 2, true},  {0, 1, 2, 2, false},     {1, 9, 2, 8, true},  {200, 200, 8, 8, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.colorCount) << " colour keys, " << int(c.alphaCount)
                                        << " alpha keys");
        // Eight keys of each kind stored, so a cut count still finds sorted times.
        Gradient source;
        std::vector<GradientColorKey> colors;
        std::vector<GradientAlphaKey> alphas;
        for (int i = 0; i < 8; ++i)
        {
            colors.push_back({ColorRGBAf(i / 7.0f, 1.0f - i / 7.0f, 0.5f), i / 7.0f});
            alphas.push_back({i / 7.0f, i / 7.0f});
        }
        source.SetKeys(colors.data(), 8, alphas.data(), 8);
        Bytes bytes = GradientBytes(source);
        bytes[kColorCountOffset] = c.colorCount;
        bytes[kAlphaCountOffset] = c.alphaCount;

        LogCapture log;
        Gradient gradient;
        Read(bytes, gradient);
        EXPECT_EQ(gradient.GetNumColorKeys(), c.expectedColor);
        EXPECT_EQ(gradient.GetNumAlphaKeys(), c.expectedAlpha);
        EXPECT_EQ(log.Count("at most 8 of each are kept"), c.reported ? 1 : 0);

        // A gradient needs two keys, so a shorter one gets its first key repeated at the far end
        // of the time range. Only r, g and b are compared, because the alpha in the same word
        // belongs to the alpha keys.
        if (c.colorCount < 2)
        {
            EXPECT_EQ(gradient.GetColorTime(0), 0);
            EXPECT_EQ(gradient.GetColorTime(1), 65535);
            EXPECT_EQ(gradient.GetKey(1).r, gradient.GetKey(0).r);
            EXPECT_EQ(gradient.GetKey(1).g, gradient.GetKey(0).g);
            EXPECT_EQ(gradient.GetKey(1).b, gradient.GetKey(0).b);
        }
        if (c.alphaCount < 2)
        {
            EXPECT_EQ(gradient.GetAlphaTime(0), 0);
            EXPECT_EQ(gradient.GetAlphaTime(1), 65535);
            EXPECT_EQ(gradient.GetKey(1).a, gradient.GetKey(0).a);
        }

        GradientSampleTable table;
        gradient.BuildSampleTable(table);
        EXPECT_LE(table.count, GradientSampleTable::kMaxEntries);
        // The last kept alpha key holds up to time 1. With a count of 2 that is key 1, at time
        // 1/7, and not the eighth key still present in the bytes.
        EXPECT_EQ(gradient.Evaluate(1.0f).a, gradient.GetKey(c.expectedAlpha - 1).a);
    }
}

// The functor is called for references met on the walk. Zero calls shows that no plain number in a
// curve or gradient is taken for an instance ID, and the key count shows that the walk left the
// curve's keys in place.
TEST(Gradient, ReferenceWalkFindsNothingInCurvesOrGradients)
{
    struct CountingFunctor : GenerateIDFunctor
    {
        int calls = 0;
        int GenerateID(int instanceID, TransferMetaFlags) override
        {
            ++calls;
            return instanceID;
        }
    } functor;
    IDRemapTransfer transfer;
    transfer.SetGenerateIDFunctor(&functor);
    AnimationCurve curve = SampleCurve<float>();
    AnimationCurveQuat quat = SampleCurve<Quaternionf>();
    Gradient gradient;
    curve.Transfer(transfer);
    quat.Transfer(transfer);
    gradient.Transfer(transfer);
    EXPECT_EQ(functor.calls, 0);
    EXPECT_EQ(curve.GetKeyCount(), 3);
}
