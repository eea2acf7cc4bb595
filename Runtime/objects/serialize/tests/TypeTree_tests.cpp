/*
 * Checks how a type tree is built from an object's Transfer function, and what lookup, copying and
 * comparison do with the finished tree. GenerateTypeTree describes a whole Sample, while other
 * tests drive a TypeTreeTransfer by hand: BeginField opens the root, fields are transferred into
 * it and EndField closes it. Flatten turns the nested nodes into a list that can be compared with
 * a table, and Find reaches one node by path so that a test can read or change it. The last test
 * covers the name registries, shared state that it clears before and after use.
 */
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Mixes the shapes a tree has to describe: fixed-size numbers, a string, a nested struct, an array
// and an object reference. Names and order in Transfer are spelled out again in the expected table
// and in the paths of later tests, so a field inserted here shifts the index of those behind it.
struct Sample
{
    int a = 0;
    float b = 0;
    UInt8 c = 0;
    std::string s;
    Vector3f v;
    std::vector<SInt16> list;
    PPtr<Object> ref;

    static const char* GetTypeString() { return "Sample"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(a);
        TRANSFER(b);
        TRANSFER(c);
        // Marks the field transferred just before it, so c gets kAlign; the second call does the
        // same for s.
        transfer.Align();
        TRANSFER(s);
        transfer.Align();
        TRANSFER(v);
        TRANSFER(list);
        transfer.Transfer(ref, "ref", kStrongPPtrMask);
    }
};

// The parts of a tree node that are compared by value. Offsets, pointers and versions are not
// among them, so a copied tree can flatten to the same list as its source although its offsets are
// gone.
struct Node
{
    int depth;
    std::string name;
    std::string type;
    // -1 when the size depends on the data, as for a string or an array.
    int byteSize;
    // Position in the numbering of the whole tree, or -1 for a field left unnumbered.
    int index;
    UInt32 metaFlags;
    int isArray;
    bool operator==(const Node&) const = default;
};

// Lets gtest print a readable node when a comparison fails. The stream goes back to decimal after
// the flags, since hex would otherwise stick for later numbers.
std::ostream& operator<<(std::ostream& out, const Node& n)
{
    return out << std::string(n.depth * 2, ' ') << n.name << " : " << n.type << " size " << n.byteSize << " index "
               << n.index << " meta 0x" << std::hex << n.metaFlags << std::dec << " array " << n.isArray;
}

// Adds a node before its children, so the list is in depth-first order and a fully numbered tree
// has index i at position i.
void Flatten(const TypeTree& tree, int depth, std::vector<Node>& out)
{
    out.push_back({depth, std::string(tree.m_Name.c_str()), std::string(tree.m_Type.c_str()), tree.m_ByteSize,
                   tree.m_Index, tree.m_MetaFlag, tree.m_IsArray});
    for (const TypeTree& child : tree.m_Children)
        Flatten(child, depth + 1, out);
}

// Depth starts at 0 for whichever node is passed in, while indices stay those of the full tree.
std::vector<Node> Flatten(const TypeTree& tree)
{
    std::vector<Node> out;
    Flatten(tree, 0, out);
    return out;
}

// Takes a dotted path that starts below the root, such as v.z. The trees passed in are not const
// themselves, so writing through the result of the cast is allowed.
TypeTree& Find(TypeTree& tree, const char* path)
{
    const TypeTree* node = tree.FindByPath(path);
    EXPECT_NE(node, nullptr) << path;
    return const_cast<TypeTree&>(*node);
}

constexpr UInt32 kAlign = kAlignBytesFlag;
constexpr UInt32 kChildAligns = kAnyChildUsesAlignBytesFlag;
} // namespace

TEST(TypeTreeTransfer, DescribesAStruct)
{
    Sample sample;
    TypeTree tree;
    GenerateTypeTree(sample, "Sample", tree);

    // One variable-sized field is enough to make Base -1, while v is 12 (three floats) and ref is
    // 8 (two ints). Mask bits passed for a field reach its children, as kStrongPPtrMask does below
    // ref, but alignment bits do not: the string's Array has kAlign and its size and data lack it.
    const std::vector<Node> expected = {
        {0, "Base", "Sample", -1, 0, kChildAligns, 0},
        {1, "a", "int", 4, 1, 0, 0},
        {1, "b", "float", 4, 2, 0, 0},
        {1, "c", "UInt8", 1, 3, kAlign, 0},
        {1, "s", "string", -1, 4, kAlign | kChildAligns, 0},
        {2, "Array", "Array", -1, 5, kAlign | kHideInEditorMask, 1},
        {3, "size", "int", 4, 6, kHideInEditorMask, 0},
        {3, "data", "char", 1, 7, kHideInEditorMask, 0},
        {1, "v", "Vector3f", 12, 8, 0, 0},
        {2, "x", "float", 4, 9, 0, 0},
        {2, "y", "float", 4, 10, 0, 0},
        {2, "z", "float", 4, 11, 0, 0},
        {1, "list", "vector", -1, 12, 0, 0},
        {2, "Array", "Array", -1, 13, 0, 1},
        {3, "size", "int", 4, 14, 0, 0},
        {3, "data", "SInt16", 2, 15, 0, 0},
        {1, "ref", "PPtr<Object>", 8, 16, kStrongPPtrMask, 0},
        {2, "m_FileID", "int", 4, 17, kStrongPPtrMask | kHideInEditorMask, 0},
        {2, "m_PathID", "int", 4, 18, kStrongPPtrMask | kHideInEditorMask, 0},
    };
    const std::vector<Node> actual = Flatten(tree);
    // Stops the test on a length mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "node " << i;

    // Offsets inside the object; a temporary element has none.
    EXPECT_EQ(tree.m_ByteOffset, 0);
    EXPECT_EQ(Find(tree, "b").m_ByteOffset, static_cast<int>(offsetof(Sample, b)));
    // x and y, four bytes each, come before z inside the vector, hence the 8.
    EXPECT_EQ(Find(tree, "v.z").m_ByteOffset, static_cast<int>(offsetof(Sample, v) + 8));
    EXPECT_EQ(Find(tree, "ref").m_ByteOffset, static_cast<int>(offsetof(Sample, ref)));
    EXPECT_EQ(Find(tree, "list.Array.data").m_ByteOffset, -1);
    EXPECT_EQ(Find(tree, "v").m_DirectPtr, &sample.v);
    EXPECT_EQ(Find(tree, "a").m_Father, &tree);
}

// The size of a parent is the plain sum of its children without padding: the fixed fields give 36.
// A single child of size -1 makes the whole sum -1, even when the fields around it have known
// sizes.
TEST(TypeTreeTransfer, ByteSizesAddUpUnlessSomethingIsVariable)
{
    struct Case
    {
        const char* name;
        std::function<void(TypeTreeTransfer&)> fields;
        int rootSize;
    };
    int i = 0;
    float f = 0;
    UInt8 byte = 0;
    SInt16 half = 0;
    bool flag = false;
    double wide = 0;
    Quaternionf rotation;
    std::string text;
    std::vector<float> values;
    const Case cases[] = {
        {"no fields", [](TypeTreeTransfer&) {}, 0},
        {"fixed fields", [&](TypeTreeTransfer& t) {
             t.Transfer(i, "i");
             t.Transfer(f, "f");
             t.Transfer(byte, "byte");
             t.Transfer(half, "half");
             t.Transfer(flag, "flag");
             t.Transfer(wide, "wide");
             t.Transfer(rotation, "rotation");
         },
         4 + 4 + 1 + 2 + 1 + 8 + 16},
        {"a string", [&](TypeTreeTransfer& t) {
             t.Transfer(i, "i");
             t.Transfer(text, "text");
             t.Transfer(f, "f");
         },
         -1},
        {"an array", [&](TypeTreeTransfer& t) {
             t.Transfer(values, "values");
             t.Transfer(i, "i");
         },
         -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TypeTree tree;
        TypeTreeTransfer transfer(tree, kNoTransferInstructionFlags);
        // The root is opened without an object pointer, which is why its children have no offsets
        // later on.
        transfer.BeginField("Base", "Case", nullptr, 0);
        c.fields(transfer);
        transfer.EndField();
        EXPECT_EQ(tree.m_ByteSize, c.rootSize);
        // Each BeginField needs its EndField; once the root is closed, no node is current.
        EXPECT_EQ(transfer.GetCurrent(), nullptr);
        // Without an object no field has an offset.
        for (const TypeTree& child : tree.m_Children)
            EXPECT_EQ(child.m_ByteOffset, -1);
    }
}

// Align acts on the last child added to the open field, and the parent records that one of its
// children aligns. Called before the first child, it changes nothing.
TEST(TypeTreeTransfer, AlignmentMarks)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, kNoTransferInstructionFlags);
    transfer.BeginField("Base", "Case", nullptr, 0);
    transfer.Align(); // nothing to mark yet
    EXPECT_EQ(tree.m_MetaFlag, 0u);
    UInt8 byte = 0;
    int value = 0;
    transfer.Transfer(byte, "byte");
    transfer.Align();
    // Transferred after Align, so a mark that landed on the following field instead of the
    // previous one would show up here.
    transfer.Transfer(value, "value");
    transfer.EndField();
    EXPECT_EQ(Find(tree, "byte").m_MetaFlag, kAlign);
    EXPECT_EQ(tree.m_MetaFlag, kChildAligns);
    // The father's "some child aligns" bit is not inherited.
    EXPECT_EQ(Find(tree, "value").m_MetaFlag, 0u);
}

// Leaving out a field's number also leaves out those of its children, and the next field continues
// the count: b becomes 2 instead of 5. Without the option the field's mask alone has no effect on
// numbering.
TEST(TypeTreeTransfer, UnnumberedFields)
{
    struct Case
    {
        TransferInstructionFlags options;
        std::vector<int> indices; // Base, a, hidden, hidden.x, hidden.y, b
    };
    const Case cases[] = {
        {kNoTransferInstructionFlags, {0, 1, 2, 3, 4, 5}},
        {kSkipUnnumberedFields, {0, 1, -1, -1, -1, 2}},
    };
    for (const Case& c : cases)
    {
        int a = 0;
        int b = 0;
        Vector2f hidden;
        TypeTree tree;
        TypeTreeTransfer transfer(tree, c.options);
        transfer.BeginField("Base", "Case", nullptr, 0);
        transfer.Transfer(a, "a");
        transfer.Transfer(hidden, "hidden", kUnnumberedFieldMask);
        transfer.Transfer(b, "b");
        transfer.EndField();
        std::vector<int> indices;
        for (const Node& node : Flatten(tree))
            indices.push_back(node.index);
        EXPECT_EQ(indices, c.indices);
    }
}

// A version belongs to the field that is open when SetVersion is called, here the root; the
// rectangle sets its own, and a plain float stays at 1. Typeless data takes two calls, and the
// transfer counts as inside the data between them.
TEST(TypeTreeTransfer, TypelessDataAndVersions)
{
    struct Holder
    {
        Rectf rect;
        std::vector<UInt8> bytes;
    } holder;
    TypeTree tree;
    TypeTreeTransfer transfer(tree, kNoTransferInstructionFlags);
    transfer.BeginField("Base", "Holder", nullptr, 0);
    transfer.SetVersion(3);
    transfer.Transfer(holder.rect, "m_Rect");
    unsigned size = 0;
    transfer.TransferTypeless(&size, "m_Blob", kHideInEditorMask);
    EXPECT_TRUE(transfer.IsInsideTypelessData());
    transfer.TransferTypelessData(size, nullptr);
    EXPECT_FALSE(transfer.IsInsideTypelessData());
    transfer.EndField();

    EXPECT_EQ(tree.m_Version, 3);
    EXPECT_EQ(Find(tree, "m_Rect").m_Version, 2);
    EXPECT_EQ(Find(tree, "m_Rect.width").m_Version, 1);
    // The blob's index is 6 because Base, m_Rect and the four floats of the rectangle take 0 to 5.
    const std::vector<Node> blob = Flatten(Find(tree, "m_Blob"));
    const std::vector<Node> expected = {
        {0, "m_Blob", "TypelessData", -1, 6, kAlign | kHideInEditorMask, 1},
        {1, "size", "int", 4, 7, kHideInEditorMask, 0},
        {1, "data", "UInt8", 1, 8, kHideInEditorMask, 0},
    };
    EXPECT_EQ(blob, expected);
}

TEST(TypeTree, FindByPath)
{
    Sample sample;
    TypeTree tree;
    GenerateTypeTree(sample, "Sample", tree);
    struct Case
    {
        const char* path;
        const char* foundType; // null: nothing found
    };
    // The failing paths show the rules: the root's own name is not part of a path, a name must
    // match in full (vv is not v), nothing is searched at deeper levels (x alone fails), and a
    // stray dot asks for a child without a name.
    const Case cases[] = {
        {"v", "Vector3f"},       {"v.x", "float"},        {"s.Array.data", "char"}, {"ref.m_PathID", "int"},
        {"v..x", nullptr},       {"", nullptr},           {"v.", nullptr},          {"vv", nullptr},
        {"Base", nullptr},       {"v.x.y", nullptr},      {"x", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const TypeTree* node = tree.FindByPath(c.path);
        if (c.foundType == nullptr)
            EXPECT_EQ(node, nullptr);
        else if (node == nullptr)
            ADD_FAILURE() << "not found";
        else
            EXPECT_STREQ(node->m_Type.c_str(), c.foundType);
    }

    // An empty field name is a name like any other.
    TypeTree odd;
    // Gets no name on purpose, so that the part before the dot in .inner has a node to match.
    TypeTree& unnamed = odd.AddChild();
    unnamed.AddChild().m_Name = "inner";
    ASSERT_NE(odd.FindByPath(".inner"), nullptr);
    EXPECT_EQ(odd.FindByPath(".inner")->m_Name, "inner");
    EXPECT_EQ(odd.FindByPath(""), &unnamed);
}

// Father pointers must lead into the copy, not back to the source tree. Offsets and direct
// pointers refer to the described object and are reset.
TEST(TypeTree, CopyRebuildsFathersAndDropsOffsets)
{
    Sample sample;
    TypeTree tree;
    GenerateTypeTree(sample, "Sample", tree);
    TypeTree copy;
    // Assigned after construction so that operator= is exercised; the copy constructor has its own
    // check at the end.
    copy = tree;
    EXPECT_EQ(Flatten(copy), Flatten(tree));
    EXPECT_TRUE(TypeTreesMatch(copy, tree));
    const TypeTree& x = *copy.FindByPath("v.x");
    EXPECT_EQ(x.m_Father, copy.FindByPath("v"));
    EXPECT_EQ(copy.FindByPath("v")->m_Father, &copy);
    EXPECT_EQ(x.m_ByteOffset, -1);
    EXPECT_EQ(x.m_DirectPtr, nullptr);

    const TypeTree constructed(tree);
    EXPECT_EQ(constructed.FindByPath("s.Array")->m_Father, constructed.FindByPath("s"));
}

TEST(TypeTree, TreesMatchOnLayoutOnly)
{
    struct Case
    {
        const char* name;
        std::function<void(TypeTree&)> change;
        bool matches;
    };
    // Of the flags only the alignment bit of a field counts, so replacing the whole mask of ref
    // still matches. Names, types, versions, sizes and the number and order of children must
    // agree. The splice in the last case moves b in front of a.
    const Case cases[] = {
        {"identical", [](TypeTree&) {}, true},
        {"meta bit 0x1", [](TypeTree& t) { Find(t, "a").m_MetaFlag |= kHideInEditorMask; }, true},
        {"other meta bits", [](TypeTree& t) { Find(t, "ref").m_MetaFlag = kChildAligns; }, true},
        {"numbering", [](TypeTree& t) { Find(t, "v.y").m_Index = 99; }, true},
        {"array flag", [](TypeTree& t) { Find(t, "list.Array").m_IsArray = 0; }, true},
        {"offset", [](TypeTree& t) { Find(t, "b").m_ByteOffset = 3; }, true},
        {"alignment of one field", [](TypeTree& t) { Find(t, "b").m_MetaFlag |= kAlign; }, false},
        {"field name", [](TypeTree& t) { Find(t, "v.z").m_Name = "w"; }, false},
        {"type name", [](TypeTree& t) { Find(t, "b").m_Type = "int"; }, false},
        {"type name prefix", [](TypeTree& t) { Find(t, "b").m_Type = "floa"; }, false},
        {"version", [](TypeTree& t) { Find(t, "v").m_Version = 2; }, false},
        {"byte size", [](TypeTree& t) { Find(t, "c").m_ByteSize = 4; }, false},
        {"extra child", [](TypeTree& t) { Find(t, "v").AddChild().m_Name = "w"; }, false},
        {"children swapped", [](TypeTree& t) { t.m_Children.splice(t.m_Children.begin(), t.m_Children, std::next(t.m_Children.begin())); }, false},
    };
    Sample sample;
    TypeTree reference;
    GenerateTypeTree(sample, "Sample", reference);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case edits a fresh copy, so changes do not add up in the reference.
        TypeTree changed = reference;
        c.change(changed);
        // Compared in both directions, since a difference such as an extra child exists on one
        // side only.
        EXPECT_EQ(TypeTreesMatch(reference, changed), c.matches);
        EXPECT_EQ(TypeTreesMatch(changed, reference), c.matches);
    }
}

TEST(TypeTree, StartUpRegistries)
{
    // The exact list compared below would fail if entries from elsewhere were still registered.
    ClearTypeTreeRegistries();
    AddCompatibleTypeName("vector_set", "set");
    AddCompatibleTypeName("PPtr<FileTexture>", "PPtr<Texture>");
    AddCompatibleTypeName("PPtr<FileTexture>", "PPtr<Texture2D>");
    AddCompatibleTypeName("vector_set", "set");
    const std::vector<std::pair<std::string, std::string>> ordered(GetCompatibleTypeNames().begin(),
                                                                   GetCompatibleTypeNames().end());
    // The pair added twice is listed once, and one old name may have several new ones. Texture2D
    // sorts before Texture> because the character 2 comes before >.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"PPtr<FileTexture>", "PPtr<Texture2D>"}, {"PPtr<FileTexture>", "PPtr<Texture>"}, {"vector_set", "set"}};
    EXPECT_EQ(ordered, expected);
    EXPECT_TRUE(IsCompatibleTypeName("vector_set", "set"));
    EXPECT_FALSE(IsCompatibleTypeName("set", "vector_set"));

    AddAllowedFieldRename("PhysicMaterial", "bouncyness", "bounciness");
    AddAllowedFieldRename("Camera", "is ortho graphic", "orthographic");
    // A rename holds for one class and one direction, old name to new.
    EXPECT_TRUE(IsAllowedFieldRename("PhysicMaterial", "bouncyness", "bounciness"));
    EXPECT_FALSE(IsAllowedFieldRename("PhysicMaterial", "bounciness", "bouncyness"));
    EXPECT_FALSE(IsAllowedFieldRename("Camera", "bouncyness", "bounciness"));

    ClearTypeTreeRegistries();
    EXPECT_TRUE(GetCompatibleTypeNames().empty());
    EXPECT_FALSE(IsAllowedFieldRename("Camera", "is ortho graphic", "orthographic"));
}
