// Script fields through the transfer kinds: which fields are selected and how
// the type tree names them, every field form written and read back into a
// fresh instance (and written again to the same bytes), the exact stream
// forms, references resolved and remapped, and the serialization callbacks.
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/Mono/serialization/ScriptFieldTransfer.h"
#include "Runtime/Mono/serialization/SerializationCommandList.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/objects/assets/TextAsset.h"
#include "Runtime/Mono/tests/ScriptFieldTestSupport.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/GenerateIDFunctor.h"
#include "Runtime/objects/serialize/BinaryReadTransfer.h"
#include "Runtime/objects/serialize/BinaryWriteTransfer.h"
#include "Runtime/objects/serialize/IDRemapTransfer.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TypeTree.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// Stands in for the code that assigns IDs in a remap: it records each reference it is shown and
// answers from the mapping, or with zero for everything.
class MapIDs : public GenerateIDFunctor
{
public:
    std::map<int, int> mapping;
    bool everythingToZero = false;
    std::vector<std::pair<int, TransferMetaFlags>> seen;
    int GenerateID(int instanceID, TransferMetaFlags metaFlags) override
    {
        // Recorded before any decision, so seen also holds null references and IDs without a
        // mapping, once for each time they are passed.
        seen.emplace_back(instanceID, metaFlags);
        if (everythingToZero)
            return 0;
        const auto found = mapping.find(instanceID);
        // An ID that is not in the mapping is returned unchanged, so an empty mapping makes the
        // remap a pure observer.
        return found != mapping.end() ? found->second : instanceID;
    }
};

// Gives each test two native text assets of its own for the scripts to reference; both are
// destroyed after the test.
class ScriptFieldValuesTest : public ScriptFieldTest
{
protected:
    void SetUp() override
    {
        ScriptFieldTest::SetUp();
        first = ProduceObject<TextAsset>();
        second = ProduceObject<TextAsset>();
    }
    void TearDown() override
    {
        // A test may destroy an asset itself, and then has to null the pointer so that it is not
        // freed twice here.
        if (first != nullptr)
            DestroyObjectAndFree(first);
        if (second != nullptr)
            DestroyObjectAndFree(second);
    }

    // Each call makes a separate instance with the same contents, referring to the fixture's two
    // assets. Tests use this to compare two equal scripts.
    ScriptingObjectHandle FilledAllFields()
    {
        ScriptingObjectHandle script = NewScript("AllFields");
        void* arguments[] = {script.Get(), ObjectToScriptingObject(first), ObjectToScriptingObject(second)};
        Call("AllFields", "Fill", arguments);
        return script;
    }
    std::string Describe(MonoObject* script)
    {
        void* arguments[] = {script};
        return CallText("AllFields", "Describe", arguments);
    }
    // Sends the script's references through the functor. With writeBack false the answers are
    // discarded and the fields keep their values; with true they are stored.
    static void Remap(MonoObject* script, GenerateIDFunctor& functor, bool writeBack)
    {
        IDRemapTransfer transfer(kNoTransferInstructionFlags, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        TransferScriptFields(transfer, script, GetScriptingObjectClass(script), nullptr);
    }

    TextAsset* first = nullptr;
    TextAsset* second = nullptr;
};

// Names of the direct children only, in tree order, so comparing the result checks the order of
// the fields as well as the selection.
std::vector<std::string> ChildNames(const TypeTree& tree)
{
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.m_Name.c_str());
    return names;
}

// Looks among the direct children only and gives null when no name matches. The pointer refers
// into the tree and is good only as long as the tree lives unchanged.
const TypeTree* Child(const TypeTree& tree, const char* name)
{
    for (const TypeTree& child : tree.m_Children)
    {
        if (std::strcmp(child.m_Name.c_str(), name) == 0)
            return &child;
    }
    return nullptr;
}

TEST_F(ScriptFieldValuesTest, TheSelectionKeepsSerializableFieldsInDeclarationOrderBaseClassFirst)
{
    ScriptingConsoleCapture console;
    TypeTree tree;
    FieldsTypeTree(Class("AllFields"), tree);
    // "wide" is absent, while "wideSerializable" keeps its place in the list; the next test shows
    // it as a node of byte size 0.
    const std::vector<std::string> expected = {
        "baseValue", "flag", "count", "ratio", "precise", "small", "text", "mood", "tiny", "wideSerializable",
        "shown", "v2", "v3", "v4", "rotation", "area", "matrix", "box", "tint", "tint32", "layers", "numbers",
        "numberList", "names", "nameList", "flags", "bytes", "points", "moods", "inner", "pair", "inners", "pairs",
        "asset", "anything", "assets", "assetList"};
    EXPECT_EQ(ChildNames(tree), expected);
    // Both short-backed enumerations are reported, once per list built.
    EXPECT_EQ(console.CountEntries("Unsupported enum type 'FieldTests.Wide' used for field 'wide' in class "
                                   "'AllFields'"),
              1);
    EXPECT_EQ(console.CountEntries("'FieldTests.WideSerializable'"), 1);
}

TEST_F(ScriptFieldValuesTest, TypeTreeNodesNameTheEngineTypes)
{
    TypeTree tree;
    FieldsTypeTree(Class("AllFields"), tree);
    EXPECT_STREQ(tree.m_Type.c_str(), "AllFields");
    struct Case
    {
        const char* field;
        const char* type;
        TransferMetaFlags metaFlags;
        bool aligned;
        int byteSize;
    };
    // A byte size of -1 marks nodes without a fixed length, such as text and arrays. An array of
    // numbers is typed "vector", whereas "inners" carries the name of its element class.
    const Case cases[] = {
        {"flag", "UInt8", 0x900, true, 1},      {"small", "UInt8", 0x800, true, 1},
        {"count", "int", 0x800, false, 4},      {"ratio", "float", 0x800, false, 4},
        {"precise", "double", 0x800, false, 8}, {"mood", "int", 0x800, false, 4},
        {"tiny", "UInt8", 0x800, true, 1},      {"text", "string", 0x800, true, -1},
        {"v3", "Vector3f", 0x200800, false, 12}, {"rotation", "Quaternionf", 0x200800, false, 16},
        {"area", "Rectf", 0x800, false, 16},    {"matrix", "Matrix4x4f", 0x800, false, 64},
        {"box", "AABB", 0x800, false, 24},      {"tint", "ColorRGBA", 0x800, false, 16},
        {"tint32", "ColorRGBA", 0x800, false, 4}, {"layers", "BitField", 0x800, false, 4},
        {"numbers", "vector", 0x800, false, -1}, {"numberList", "vector", 0x800, false, -1},
        {"inner", "Inner", 0x800, false, -1},   {"pair", "Pair", 0x800, false, 8},
        {"inners", "Inner", 0x800, false, -1},  {"asset", "PPtr<$TextAsset>", 0x800, false, 8},
        {"anything", "PPtr<$Object>", 0x800, false, 8}, {"wideSerializable", "WideSerializable", 0x800, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        const TypeTree* node = Child(tree, c.field);
        // Ends the test at the first field that is not found, since the checks below dereference
        // the node.
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(node->m_Type.c_str(), c.type);
        // The two alignment bits are masked out so that the table can state the other flags alone.
        // The node's own alignment is compared on the next line; the bit for aligned children is
        // not compared at all.
        EXPECT_EQ(node->m_MetaFlag & ~(kAlignBytesFlag | kAnyChildUsesAlignBytesFlag), c.metaFlags);
        EXPECT_EQ((node->m_MetaFlag & kAlignBytesFlag) != 0, c.aligned);
        EXPECT_EQ(node->m_ByteSize, c.byteSize);
    }
    EXPECT_EQ(Child(tree, "layers")->m_Version, 2);
    EXPECT_EQ(Child(tree, "area")->m_Version, 2);
    // Arrays and lists of one element type share one layout.
    EXPECT_TRUE(TypeTreesMatch(Child(tree, "numbers")->m_Children.front(), Child(tree, "numberList")->m_Children.front()));
    // An array node has a single child, the array itself, whose last child describes one element.
    // That is why front() is followed by back() to reach the element's layout.
    const TypeTree* inners = Child(tree, "inners");
    ASSERT_EQ(inners->m_Children.size(), 1u);
    const TypeTree& data = inners->m_Children.front().m_Children.back();
    EXPECT_STREQ(data.m_Type.c_str(), "Generic Mono");
    // The nested class's own field of its own type is left out.
    EXPECT_EQ(ChildNames(data), (std::vector<std::string>{"number", "label", "asset"}));
    const TypeTree* bytes = Child(tree, "bytes");
    // The alignment is on the array node under "bytes", which fits the stream: one padding after
    // the last byte instead of one per element.
    EXPECT_NE(bytes->m_Children.front().m_MetaFlag & kAlignBytesFlag, 0u);
}

// The attribute counts for the class that declares the private field: "mine" is kept, and the only
// name from the base class is "baseValue".
TEST_F(ScriptFieldValuesTest, PrivateFieldsNeedTheAttributeOfTheirOwnClass)
{
    TypeTree tree;
    FieldsTypeTree(Class("PrivateFields"), tree);
    // The base class's private field is not serialized: the attribute is on the derived class.
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"baseValue", "mine"}));
}

TEST_F(ScriptFieldValuesTest, EveryFieldFormReadsBackIntoAFreshInstanceAndWritesTheSameBytes)
{
    ScriptingObjectHandle written = FilledAllFields();
    const std::string digest = Describe(written.Get());
    dynamic_array<UInt8> bytes = WriteFields(written.Get());
    // Collecting between writing and reading, and again after reading, shows that the bytes and
    // the new field values survive objects being moved.
    Collect();

    ScriptingObjectHandle read = NewScript("AllFields");
    ASSERT_TRUE(ReadFields(read.Get(), bytes));
    Collect();
    // Fields that are not serialized (hidden, skippedLong) keep their defaults.
    const std::string expected = [&] {
        std::string text = digest;
        const std::string from = " X 9 77 5 ";
        const size_t at = text.find(from);
        // A fatal assertion cannot be used in a lambda that returns a string, so the miss is
        // recorded here and the replacement guarded separately.
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            text.replace(at, from.size(), " 0 0 77 0 ");
        return text;
    }();
    EXPECT_EQ(Describe(read.Get()), expected);
    const dynamic_array<UInt8> again = WriteFields(read.Get());
    // Equal digests show only what Describe prints; equal bytes cover every field that is
    // transferred. The copies into vectors let the test framework compare and print the elements.
    EXPECT_EQ(std::vector<UInt8>(again.begin(), again.end()), std::vector<UInt8>(bytes.begin(), bytes.end()));
}

// Pins the exact bytes. A round trip alone would not notice a change made to writing and reading
// alike, although it would make existing data unreadable.
TEST_F(ScriptFieldValuesTest, StreamFormsAlignAndOrderAsTheEngineDoes)
{
    ScriptingObjectHandle forms = NewScript("Forms");
    void* arguments[] = {forms.Get()};
    Call("Forms", "Fill", arguments);
    const dynamic_array<UInt8> bytes = WriteFields(forms.Get());

    // The groups take 8, 8, 12, 20 and 4 bytes, 52 in all. Each count is a little-endian 32-bit
    // number, and zeros fill up to the next multiple of four: five bytes after their count need
    // three more.
    const std::vector<UInt8> expected = {
        1, 0, 0, 0, 4, 3, 2, 1,                                          // bool, align, int
        2, 0, 0, 0, 'a', 'b', 0, 0,                                      // the text cut at its NUL
        5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0,                              // five bytes, one align after the last
        2, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 0, 0, 1, 0, 0, 0, 'y', 0, 0, 0, // each string aligned
        1, 2, 3, 4,                                                      // Color32 as 0x04030201
    };
    // The 64 bytes on top are the sixteen floats of the matrix, so the whole stream is 116 bytes.
    // This has to hold before the copies below read that far.
    ASSERT_EQ(bytes.size(), expected.size() + 64);
    EXPECT_EQ(std::vector<UInt8>(bytes.begin(), bytes.begin() + expected.size()), expected);
    // The matrix row by row: the translation is the 4th, 8th and 12th float.
    float matrix[16];
    std::memcpy(matrix, bytes.data() + expected.size(), sizeof(matrix));
    // Row by row, the last column is at indexes 3, 7 and 11. Stored column by column, the
    // translation would be at 12, 13 and 14 instead.
    EXPECT_EQ(matrix[3], 7.0f);
    EXPECT_EQ(matrix[7], 8.0f);
    EXPECT_EQ(matrix[11], 9.0f);

    ScriptingObjectHandle read = NewScript("Forms");
    // ReadFields takes a buffer it may change, so the constant bytes are copied first.
    dynamic_array<UInt8> copy = bytes;
    ASSERT_TRUE(ReadFields(read.Get(), copy));
    void* readArguments[] = {read.Get()};
    // What followed the NUL was not written, so it cannot come back: the text is now just "ab".
    EXPECT_EQ(CallText("Forms", "Text", readArguments), "ab");
}

// The stream has no form for null: a null array and one without elements both give a count of
// zero. Reading therefore makes empty values, and a script that tells null from empty sees a
// difference after a round trip.
TEST_F(ScriptFieldValuesTest, NullFieldsWriteAsEmptyAndReadBackAsEmptyValuesNotNull)
{
    ScriptingObjectHandle empty = NewScript("AllFields");
    void* arguments[] = {empty.Get()};
    // The report uses -1 for a collection that is null and its length otherwise, which makes the
    // later 0 mean an empty one.
    EXPECT_EQ(CallText("AllFields", "NullReport", arguments), "null -1 -1 no-inner -1");
    dynamic_array<UInt8> bytes = WriteFields(empty.Get());

    ScriptingObjectHandle read = NewScript("AllFields");
    ASSERT_TRUE(ReadFields(read.Get(), bytes));
    void* readArguments[] = {read.Get()};
    EXPECT_EQ(CallText("AllFields", "NullReport", readArguments), "'' 0 0 inner 0");
}

TEST_F(ScriptFieldValuesTest, ReadingKeepsAnArrayOfTheStoredLengthAndReplacesOneOfAnotherLength)
{
    ScriptingObjectHandle written = FilledAllFields();
    dynamic_array<UInt8> bytes = WriteFields(written.Get());

    // Filled the same way as the script that was written, so its array already has the stored
    // length of three.
    ScriptingObjectHandle read = FilledAllFields();
    void* arguments[] = {read.Get()};
    // A handle follows the object if a collection moves it; a raw pointer kept across the read
    // could not be compared reliably.
    ScriptingObjectHandle before(Call("AllFields", "Numbers", arguments));
    ASSERT_TRUE(ReadFields(read.Get(), bytes));
    // Compares identity, not contents: the script still holds the very same array, filled in
    // place. Scripts that keep a second reference to it see the new values.
    EXPECT_EQ(Call("AllFields", "Numbers", arguments), before.Get());
    // The list's capacity of 8 after the read shows that its spare room was not trimmed to the
    // stored count.
    EXPECT_EQ(UnboxInt(Call("AllFields", "ListCapacity", arguments)), 8);

    // Two elements against the three stored: an array cannot grow, so this time the read has to
    // put a new one into the field.
    MonoArray* shorter = mono_array_new(mono_domain_get(), mono_get_int32_class(), 2);
    void* setArguments[] = {read.Get(), shorter};
    Call("AllFields", "SetNumbers", setArguments);
    ScriptingObjectHandle shortHandle(reinterpret_cast<MonoObject*>(shorter));
    ASSERT_TRUE(ReadFields(read.Get(), bytes));
    MonoObject* replaced = Call("AllFields", "Numbers", arguments);
    EXPECT_NE(replaced, shortHandle.Get());
    EXPECT_EQ(mono_array_length(reinterpret_cast<MonoArray*>(replaced)), 3u);
}

TEST_F(ScriptFieldValuesTest, ReferencesOfAnotherClassOrToMissingObjectsReadAsNull)
{
    ScriptingObjectHandle holder = NewScript("RefObject");
    void* setArguments[] = {holder.Get(), ObjectToScriptingObject(first)};
    Call("RefHelper", "SetItem", setArguments);
    dynamic_array<UInt8> bytes = WriteFields(holder.Get());
    int stored = 0;
    // The reference is the first thing in the stream and begins with the 32-bit instance ID. This
    // shows that the bytes name the asset, so a null read below comes from resolving it.
    std::memcpy(&stored, bytes.data(), 4);
    EXPECT_EQ(stored, first->GetInstanceID());

    // Same layout, a field of class Component: a text asset is not one.
    ScriptingObjectHandle component = NewScript("RefComponent");
    dynamic_array<UInt8> copy = bytes;
    // The read still succeeds and consumes all bytes. A reference of the wrong class is a null
    // value, not a failed transfer.
    ASSERT_TRUE(ReadFields(component.Get(), copy));
    void* componentArguments[] = {component.Get()};
    EXPECT_EQ(Call("RefHelper", "ItemOf", componentArguments), nullptr);

    ScriptingObjectHandle same = NewScript("RefObject");
    copy = bytes;
    ASSERT_TRUE(ReadFields(same.Get(), copy));
    void* sameArguments[] = {same.Get()};
    // Reading gives the asset's one managed object again, not another wrapper for it.
    EXPECT_EQ(Call("RefHelper", "Item", sameArguments), ObjectToScriptingObject(first));

    DestroyObjectAndFree(first);
    // Keeps TearDown from destroying the asset a second time.
    first = nullptr;
    copy = bytes;
    // The same script still holds its reference from the read above, so null here proves that the
    // field was overwritten and not merely left alone.
    ASSERT_TRUE(ReadFields(same.Get(), copy));
    EXPECT_EQ(Call("RefHelper", "Item", sameArguments), nullptr);
}

TEST_F(ScriptFieldValuesTest, RemappingPassesEveryReferenceAndWritesBackOnlyWhenAsked)
{
    ScriptingObjectHandle script = FilledAllFields();
    MapIDs swap;
    // Swapping the two IDs is its own inverse: applied once it changes the references, applied
    // twice it restores them. The steps below rely on this.
    swap.mapping = {{first->GetInstanceID(), second->GetInstanceID()}, {second->GetInstanceID(), first->GetInstanceID()}};

    const std::string original = Describe(script.Get());
    Remap(script.Get(), swap, false);
    EXPECT_EQ(Describe(script.Get()), original);
    // asset, anything, inner.asset, the three elements of inners' assets, assets (3), assetList (1), null ones included.
    EXPECT_EQ(swap.seen.size(), 1u + 3u + 1u + 1u + 3u + 1u);
    // Each reference arrives with the flags of its field, so the functor can tell how the
    // reference is declared.
    for (const auto& [id, flags] : swap.seen)
        EXPECT_NE(flags & kScriptFieldMetaFlags, 0u) << id;

    Remap(script.Get(), swap, true);
    const std::string swapped = Describe(script.Get());
    EXPECT_NE(swapped, original);
    // The second swap starts from the swapped values, so the original text returns only if the
    // first one stored every answer in the right field.
    Remap(script.Get(), swap, true);
    EXPECT_EQ(Describe(script.Get()), original);

    MapIDs zero;
    zero.everythingToZero = true;
    Remap(script.Get(), zero, true);
    const std::string cleared = Describe(script.Get());
    // The description prints instance IDs, so neither asset's number may be left anywhere in it
    // once every answer was zero.
    EXPECT_EQ(cleared.find(std::to_string(first->GetInstanceID())), std::string::npos);
    EXPECT_EQ(cleared.find(std::to_string(second->GetInstanceID())), std::string::npos);
}

TEST_F(ScriptFieldValuesTest, TheRemapListHoldsOnlyWhatCanReference)
{
    ScriptingObjectHandle numbers = NewScript("NumbersOnly");
    MapIDs functor;
    Remap(numbers.Get(), functor, true);
    // Numbers have nothing to remap, so the functor is not called once, even with writing back
    // turned on.
    EXPECT_TRUE(functor.seen.empty());
}

// The counters read as callbacks before serialization, then callbacks after deserialization.
// Writing raises the first and reading the second, while building a type tree raises neither even
// though it is given the instance.
TEST_F(ScriptFieldValuesTest, SerializationCallbacksRunForTheirKindsOnly)
{
    ScriptingObjectHandle script = NewScript("Callbacks");
    void* arguments[] = {script.Get()};
    auto counts = [&] { return CallText("Callbacks", "Counts", arguments); };

    TypeTree tree;
    GenerateScriptFieldsTypeTree(script.Get(), Class("Callbacks"), nullptr, tree);
    EXPECT_EQ(counts(), "0/0");
    dynamic_array<UInt8> bytes = WriteFields(script.Get());
    EXPECT_EQ(counts(), "1/0");
    ASSERT_TRUE(ReadFields(script.Get(), bytes));
    EXPECT_EQ(counts(), "1/1");

    MapIDs functor;
    Remap(script.Get(), functor, false);
    // A remap always reads the fields, which counts as serializing; only one that stores its
    // answers also counts as deserializing, so the next one raises both.
    EXPECT_EQ(counts(), "2/1");
    Remap(script.Get(), functor, true);
    EXPECT_EQ(counts(), "3/2");
    // Two remaps and two references seen: the script has a single reference and each pass shows it
    // once.
    EXPECT_EQ(functor.seen.size(), 2u);
}

TEST_F(ScriptFieldValuesTest, AScriptCacheBuildsItsTableOnceAndTransfersAsTheTemporaryLists)
{
    MonoScriptCache* cache = CreateMonoScriptCache(Class("AllFields"), false, nullptr);
    ASSERT_NE(cache, nullptr);
    // The test holds its own reference to the cache until the Release at its end, because the
    // command lists it looks at belong to the cache.
    cache->AddRef();
    const SerializationCommandList* read = GetSerializationCommandList(cache, kBinaryReadKindKey);
    ASSERT_NE(read, nullptr);
    // The same pointer again means the list was kept after the first request and not built anew.
    EXPECT_EQ(GetSerializationCommandList(cache, kBinaryReadKindKey), read);
    for (SerializationKindKey key : {kBinaryWriteKindKey, kTypeTreeKindKey, kIDRemapKindKey})
        EXPECT_NE(GetSerializationCommandList(cache, key), nullptr);
    // A key that matches no transfer kind gives null, as does a null cache in the next line, so a
    // caller has to check the result.
    EXPECT_EQ(GetSerializationCommandList(cache, SerializationKindKey{7, 0}), nullptr);
    EXPECT_EQ(GetSerializationCommandList(nullptr, kBinaryReadKindKey), nullptr);
    // The references-only list is much shorter than the full one.
    EXPECT_LT(GetSerializationCommandList(cache, kIDRemapKindKey)->size(), read->size());

    ScriptingObjectHandle written = FilledAllFields();
    const dynamic_array<UInt8> expected = WriteFields(written.Get());
    dynamic_array<UInt8> bytes;
    {
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        // The same transfer as in WriteFields except for the cache as last argument, which
        // supplies the command list. Its bytes have to equal those made without one.
        TransferScriptFields(transfer, written.Get(), Class("AllFields"), cache);
        ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    }
    EXPECT_EQ(std::vector<UInt8>(bytes.begin(), bytes.end()), std::vector<UInt8>(expected.begin(), expected.end()));
    ScriptingObjectHandle read2 = NewScript("AllFields");
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        TransferScriptFields(transfer, read2.Get(), Class("AllFields"), cache);
        // End gives the position reached; equal to the size, it shows that the cached read list
        // consumed exactly what the cached write list produced.
        EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
    }
    EXPECT_EQ(WriteFields(read2.Get()).size(), expected.size());
    cache->Release();
}

TEST_F(ScriptFieldValuesTest, CurvesGradientsAndRectOffsetsTravelAsTheirNativeValues)
{
    ScriptingObjectHandle written = NewScript("EngineTypes");
    void* arguments[] = {written.Get()};
    Call("EngineTypes", "Fill", arguments);
    const std::string digest = CallText("EngineTypes", "Describe", arguments);
    dynamic_array<UInt8> bytes = WriteFields(written.Get());
    // Writing keeps a null field null.
    EXPECT_EQ(CallText("EngineTypes", "Describe", arguments), digest);

    ScriptingObjectHandle read = NewScript("EngineTypes");
    ASSERT_TRUE(ReadFields(read.Get(), bytes));
    Collect();
    void* readArguments[] = {read.Get()};
    const std::string readDigest = CallText("EngineTypes", "Describe", readArguments);
    // Null fields and elements read back as default values; everything else as written.
    std::string expected = digest;
    const std::string defaultGradient = "gradient c1065353216/1065353216/0 c1065353216/1065353216/1065353216 "
                                        "a1065353216/0 a1065353216/1065353216";
    // Each step replaces the first match only, so the order matters. The first two search for the
    // same text: once the earlier null has become an offset, the next search finds the later one,
    // which becomes a gradient. Swapped, they would give the two defaults to the wrong places.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"| <null> | gradient", "| 0,0,0,0 | gradient"},
                                   {"| <null> | gradient", "| " + defaultGradient + " | gradient"},
                                   {"| 5,6,7,8 | <null>", "| 5,6,7,8 | 0,0,0,0"}})
    {
        const size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << expected;
        expected.replace(at, from.size(), to);
    }
    EXPECT_EQ(readDigest, expected);
    const dynamic_array<UInt8> again = WriteFields(read.Get());
    EXPECT_EQ(std::vector<UInt8>(again.begin(), again.end()), std::vector<UInt8>(bytes.begin(), bytes.end()));

    TypeTree tree;
    FieldsTypeTree(Class("EngineTypes"), tree);
    EXPECT_STREQ(Child(tree, "curve")->m_Type.c_str(), "AnimationCurve");
    EXPECT_EQ(Child(tree, "curve")->m_Version, 2);
    EXPECT_STREQ(Child(tree, "gradient")->m_Type.c_str(), "GradientNEW");
    // 64 bytes of keys and times and two more, the first of which is the colour count that the
    // next test changes.
    EXPECT_EQ(Child(tree, "gradient")->m_ByteSize, 66);
    EXPECT_EQ(ChildNames(*Child(tree, "offset")), (std::vector<std::string>{"m_Left", "m_Right", "m_Top", "m_Bottom"}));
    // From the array field to its array node, then to the last child, the element: array elements
    // use the same engine type as a single field.
    EXPECT_STREQ(Child(tree, "gradients")->m_Children.front().m_Children.back().m_Type.c_str(), "GradientNEW");
}

TEST_F(ScriptFieldValuesTest, AGradientStoredWithOneColourKeyReadsBackWithTwo)
{
    ScriptingObjectHandle written = NewScript("EngineTypes");
    void* arguments[] = {written.Get()};
    Call("EngineTypes", "Fill", arguments);
    dynamic_array<UInt8> bytes = WriteFields(written.Get());
    // The curve (count, two keys, two modes) comes first; the gradient's colour count follows its 64 bytes of keys and times.
    const size_t colourCount = 4 + 2 * 16 + 8 + 64;
    // Guards the computed offset: if the layout or the filled values change, the test stops here
    // instead of altering some other byte.
    ASSERT_EQ(bytes[colourCount], 3);
    bytes[colourCount] = 1;
    ScriptingObjectHandle read = NewScript("EngineTypes");
    ASSERT_TRUE(ReadFields(read.Get(), bytes));
    void* readArguments[] = {read.Get()};
    // One key was stored and two come back, so a script can rely on a colour at either end even
    // for such data.
    EXPECT_EQ(UnboxInt(Call("EngineTypes", "ColorKeyCount", readArguments)), 2);
}

TEST_F(ScriptFieldValuesTest, CollectionsInTheMiddleOfATransferCorruptNothing)
{
    ScriptingObjectHandle written = NewScript("CollectorScript");
    void* arguments[] = {written.Get(), ObjectToScriptingObject(first)};
    Call("CollectorScript", "Fill", arguments);
    void* describeWritten[] = {written.Get()};
    const std::string digest = CallText("CollectorScript", "Describe", describeWritten);
    dynamic_array<UInt8> bytes = WriteFields(written.Get());

    // Each round starts with a fresh instance but the same bytes, which gives a reference lost
    // during a collection several chances to show.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        ScriptingObjectHandle read = NewScript("CollectorScript");
        ASSERT_TRUE(ReadFields(read.Get(), bytes));
        Collect();
        void* describeRead[] = {read.Get()};
        // The digest is taken after a full collection, so an object held only by a raw pointer
        // during the read would be gone or moved by now.
        EXPECT_EQ(CallText("CollectorScript", "Describe", describeRead), digest);
        const dynamic_array<UInt8> again = WriteFields(read.Get());
        EXPECT_EQ(std::vector<UInt8>(again.begin(), again.end()), std::vector<UInt8>(bytes.begin(), bytes.end()));
        // Read again into the same instance: every array is reused or replaced while collections run.
        ASSERT_TRUE(ReadFields(read.Get(), bytes));
        EXPECT_EQ(CallText("CollectorScript", "Describe", describeRead), digest);
    }
}

TEST_F(ScriptFieldValuesTest, GUIStylesTravelWholeAndPassTheirNineReferencesToTheRemap)
{
    ScriptingObjectHandle written = NewScript("Styles");
    void* arguments[] = {written.Get()};
    Call("Styles", "Fill", arguments);
    EXPECT_EQ(CallText("Styles", "Describe", arguments), "button/14/True/False/True <null> a/0/False/True/True <null>");
    dynamic_array<UInt8> bytes = WriteFields(written.Get());
    // Writing leaves a null style null; reading gives it a default style.
    EXPECT_EQ(CallText("Styles", "Describe", arguments), "button/14/True/False/True <null> a/0/False/True/True <null>");
    ScriptingObjectHandle read = NewScript("Styles");
    // The two nulls, one a field and one an array element, come back as styles with an empty name;
    // the other two return as they were written.
    ASSERT_TRUE(ReadFields(read.Get(), bytes));
    void* readArguments[] = {read.Get()};
    EXPECT_EQ(CallText("Styles", "Describe", readArguments),
              "button/14/True/False/True /0/False/True/True a/0/False/True/True /0/False/True/True");
    const dynamic_array<UInt8> again = WriteFields(read.Get());
    EXPECT_EQ(std::vector<UInt8>(again.begin(), again.end()), std::vector<UInt8>(bytes.begin(), bytes.end()));

    MapIDs functor;
    // Runs on the script that still holds nulls. They are counted like the others, since a null
    // style is given a default one for the transfer: four styles of nine references make 36.
    Remap(written.Get(), functor, true);
    // Two style fields and two elements, nine references each, zeros included.
    EXPECT_EQ(functor.seen.size(), 4u * 9u);

    TypeTree tree;
    FieldsTypeTree(Class("Styles"), tree);
    const TypeTree* style = Child(tree, "style");
    ASSERT_NE(style, nullptr);
    EXPECT_STREQ(style->m_Type.c_str(), "GUIStyle");
    EXPECT_STREQ(Child(*style, "m_Normal")->m_Type.c_str(), "GUIStyleState");
    // References inside the engine's own types are written without the "$" that script fields
    // have, as in "PPtr<$TextAsset>".
    EXPECT_STREQ(Child(*Child(*style, "m_Normal"), "m_Background")->m_Type.c_str(), "PPtr<Texture2D>");
    EXPECT_STREQ(Child(*style, "m_Font")->m_Type.c_str(), "PPtr<Font>");
    EXPECT_STREQ(Child(*style, "m_WordWrap")->m_Type.c_str(), "bool");
}

// Writing a null wrapped field takes the value of a wrapper made for the
// purpose; that wrapper's native value is freed at once rather than left to
// a finalizer, so writing the same object again and again holds no more memory.
TEST_F(ScriptFieldValuesTest, WritingNullWrappedFieldsLeavesNoNativeValuesBehind)
{
    // Both scripts leave some wrapped fields null after Fill, so each write has to make temporary
    // wrappers for them.
    for (const char* script : {"Styles", "EngineTypes"})
    {
        SCOPED_TRACE(script);
        ScriptingObjectHandle written = NewScript(script);
        void* arguments[] = {written.Get()};
        Call(script, "Fill", arguments);
        // One write before measuring, so that whatever is allocated once and then kept, such as
        // tables built on first use, does not count as growth.
        WriteFields(written.Get());
        MemoryManager& memory = GetMemoryManager();
        const size_t before = memory.GetTotalAllocatedMemory();
        // The returned buffer is dropped at the end of each statement, so it adds nothing to the
        // total. Eight rounds turn even a small leftover per write into a clear difference.
        for (int i = 0; i < 8; ++i)
            WriteFields(written.Get());
        // Exact equality: no collection is forced in the loop, so values that waited for a
        // finalizer would still be counted here.
        EXPECT_EQ(memory.GetTotalAllocatedMemory(), before);
    }
}

} // namespace
