/*
 * Checks that TypeTreeValueCodec turns serialized bytes into JSON and back without loss, and that
 * merging JSON over a base value writes what fits and refuses the rest with a message about the
 * field. WriteSample serializes a CodecSample, SampleTree describes its layout, and Decode, Merge
 * and Encode work from that layout; ReadSample then loads the bytes so that plain C++ fields can
 * be compared. Bytes, tree and reader must agree on field order and padding, which is why one
 * Transfer method serves them all. The last two tests send engine objects down the same path.
 */
#include "DataBuilder/TypeTreeValueCodec.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TransferUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

using nlohmann::json;

namespace
{
// Used both as a single member and as a vector element. With the default label the content takes 4
// + 4 + 2 = 10 bytes, so two bytes of padding are needed before whatever follows can start on a
// multiple of four.
struct CodecInner
{
    float x = 1.5f;
    std::string label = "in";

    static const char* GetTypeString() { return "CodecInner"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(label, "label");
        transfer.Align();
    }
};

// One field of every kind the codec meets, strings of lengths that need
// padding among them.
struct CodecSample
{
    bool flag = true;
    UInt8 byte = 7;
    SInt16 shortValue = -3;
    UInt16 ushortValue = 9;
    SInt32 intValue = -100000;
    // Above 2147483647, so a codec that read the field as signed would show a negative number.
    UInt32 uintValue = 4000000000u;
    SInt64 longValue = -5;
    UInt64 ulongValue = 6;
    float floatValue = 0.25f;
    // Far outside the range of a float, so the value survives only if all eight bytes are treated
    // as a double.
    double doubleValue = 1e100;
    std::string name = "abc";
    std::vector<SInt32> numbers{1, 2, 3};
    std::vector<std::string> words{"a", "bcd"};
    std::vector<UInt8> bytes{1, 2, 3};
    CodecInner inner;
    std::vector<CodecInner> inners{CodecInner()};
    std::map<std::string, SInt32> table{{"k", 1}};
    PPtr<Object> reference;
    Vector3f position = Vector3f(1.0f, 2.0f, 3.0f);

    static const char* GetTypeString() { return "CodecSample"; }
    // The order of these calls is the byte layout. A fixed-size field added ahead of name moves
    // the offset 44 that the "huge count" case below writes to.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(flag);
        TRANSFER(byte);
        // flag and byte fill two bytes; the padding puts shortValue at offset 4.
        transfer.Align();
        TRANSFER(shortValue);
        TRANSFER(ushortValue);
        TRANSFER(intValue);
        TRANSFER(uintValue);
        TRANSFER(longValue);
        TRANSFER(ulongValue);
        TRANSFER(floatValue);
        TRANSFER(doubleValue);
        TRANSFER(name);
        // The count of name is at 44 and its three characters end at 51, so one byte of padding
        // brings numbers to 52.
        transfer.Align();
        TRANSFER(numbers);
        TRANSFER(words);
        TRANSFER(bytes);
        transfer.Align();
        TRANSFER(inner);
        TRANSFER(inners);
        TRANSFER(table);
        TRANSFER(reference);
        TRANSFER(position);
    }
};

// The sample is taken by non-const reference because the same Transfer method also reads into its
// fields.
dynamic_array<UInt8> WriteSample(CodecSample& sample)
{
    dynamic_array<UInt8> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    sample.Transfer(transfer);
    // Writing has to be completed before the buffer is returned, as the transfer writes through a
    // cached writer and not straight into bytes.
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

/// Reads the sample back; false when the bytes were not exactly used up.
bool ReadSample(dynamic_array<UInt8>& bytes, CodecSample& sample)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    CachedReader& reader = transfer.GetCachedReader();
    reader.InitRead(source, 0, bytes.size());
    sample.Transfer(transfer);
    // Running out of bounds means the layout wants more than there is; an end short of the size
    // means bytes were left over. Both checks are needed to prove an exact fit.
    return !reader.IsOutOfBounds() && reader.End() == bytes.size();
}

// The tree describes types and order, not values, so a tree made from a default sample also fits
// the bytes of a sample with other contents.
TypeTree SampleTree()
{
    CodecSample sample;
    TypeTree tree;
    GenerateTypeTree(sample, "CodecSample", tree);
    return tree;
}

bool SameBytes(const dynamic_array<UInt8>& a, const dynamic_array<UInt8>& b)
{
    // Sizes are compared first so that memcmp stays within both buffers, and empty arrays skip it
    // because their data pointer may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// {"id": N} is instance ID 2N; {"id": 99} names nothing.
class StubResolver : public TypeTreeValueCodec::ReferenceResolver
{
public:
    bool Resolve(const json& source, const std::string& className, int& instanceID, std::string& error) override
    {
        // Recorded before the outcome is known, so refused references are listed too.
        m_ClassNames.push_back(className);
        // An object without "id" counts as 0 and resolves to instance ID 0.
        const int id = source.value("id", 0);
        if (id == 99)
        {
            error = "no such object";
            return false;
        }
        instanceID = 2 * id;
        return true;
    }
    std::vector<std::string> m_ClassNames;
};

/// The sample with source merged over its defaults, encoded and read back.
bool MergeIntoSample(const json& source, CodecSample& result, std::string& error)
{
    // The base value comes from real bytes of a default sample, so a field the source leaves out
    // must come back with its default.
    CodecSample defaults;
    dynamic_array<UInt8> bytes = WriteSample(defaults);
    const TypeTree tree = SampleTree();
    json base;
    json merged;
    StubResolver resolver;
    // The chain stops at the first step that fails, with that step's message in error and result
    // untouched. Encode reuses bytes, which held the defaults until then.
    if (!TypeTreeValueCodec::Decode(tree, bytes, base, error) ||
        !TypeTreeValueCodec::Merge(tree, base, source, resolver, merged, error) ||
        !TypeTreeValueCodec::Encode(tree, merged, bytes, error))
        return false;
    // These members have non-empty defaults. Clearing them first means that "abc" or {1, 2, 3}
    // found afterwards was read from the bytes and is no leftover of the constructor.
    result = CodecSample();
    result.name.clear();
    result.numbers.clear();
    result.inners.clear();
    EXPECT_TRUE(ReadSample(bytes, result));
    return true;
}
} // namespace

TEST(TypeTreeValueCodec, DecodesEveryKindOfFieldAndEncodesTheSameBytes)
{
    CodecSample sample;
    // A non-zero ID shows below that a reference decodes to its bare instance ID, the number 42.
    sample.reference.SetInstanceID(42);
    dynamic_array<UInt8> bytes = WriteSample(sample);
    const TypeTree tree = SampleTree();

    json value;
    std::string error;
    ASSERT_TRUE(TypeTreeValueCodec::Decode(tree, bytes, value, error)) << error;
    EXPECT_EQ(value["flag"], true);
    EXPECT_EQ(value["uintValue"], 4000000000u);
    EXPECT_EQ(value["longValue"], -5);
    EXPECT_EQ(value["doubleValue"], 1e100);
    EXPECT_EQ(value["name"], "abc");
    EXPECT_EQ(value["numbers"], json::array({1, 2, 3}));
    EXPECT_EQ(value["words"], json::array({"a", "bcd"}));
    EXPECT_EQ(value["bytes"], json::array({1, 2, 3}));
    EXPECT_EQ(value["inner"]["label"], "in");
    EXPECT_EQ(value["inners"][0]["x"], 1.5);
    // A map decodes to an array of first/second pairs, not to a JSON object keyed by the map's
    // keys.
    EXPECT_EQ(value["table"], json::parse(R"([{"first": "k", "second": 1}])"));
    EXPECT_EQ(value["reference"], 42);
    EXPECT_EQ(value["position"]["z"], 3.0);

    dynamic_array<UInt8> again;
    ASSERT_TRUE(TypeTreeValueCodec::Encode(tree, value, again, error)) << error;
    // The comparison covers padding as well as values, so Encode must align in the same places and
    // fill with the same bytes as the writer.
    EXPECT_TRUE(SameBytes(again, bytes));
}

TEST(TypeTreeValueCodec, DecodeRefusesBytesThatDoNotFitTheLayout)
{
    CodecSample sample;
    dynamic_array<UInt8> bytes = WriteSample(sample);
    const TypeTree tree = SampleTree();
    // Cutting four bytes takes away the last float, position.z, while one extra byte leaves data
    // that no field accounts for. The damaged count becomes 0x7f7f7f7f, or 2139062143 characters,
    // which must be refused by comparison with the bytes that remain.
    const struct
    {
        const char* name;
        std::function<void(dynamic_array<UInt8>&)> damage;
        const char* expected;
    } cases[] = {
        {"cut short", [](dynamic_array<UInt8>& b) { b.resize_uninitialized(b.size() - 4); }, "runs past the end"},
        {"left over", [](dynamic_array<UInt8>& b) { b.push_back(0); }, "describes"},
        // The count of "name" sits right after the 44 bytes of fixed-size fields.
        {"huge count", [](dynamic_array<UInt8>& b) { std::memset(b.data() + 44, 0x7f, 4); }, "more than the data holds"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so the cases do not add up.
        dynamic_array<UInt8> damaged(bytes);
        c.damage(damaged);
        json value;
        std::string error;
        EXPECT_FALSE(TypeTreeValueCodec::Decode(tree, damaged, value, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(TypeTreeValueCodec, MergeWritesTheSourceAndKeepsTheRest)
{
    // Each check sees the sample after decoding, merging, encoding and reading back; it looks at
    // what the source wrote and, in several cases, at neighbours that must keep their defaults.
    const struct
    {
        const char* source;
        std::function<void(const CodecSample&)> check;
    } cases[] = {
        {R"({})", [](const CodecSample& s) {
             EXPECT_EQ(s.name, "abc");
             EXPECT_EQ(s.numbers, (std::vector<SInt32>{1, 2, 3}));
             EXPECT_EQ(s.inners.size(), 1u);
         }},
        {R"({"position": {"y": -7}})", [](const CodecSample& s) {
             // Structures merge member by member: naming y alone leaves x and z as they were.
             EXPECT_EQ(s.position.x, 1.0f);
             EXPECT_EQ(s.position.y, -7.0f);
             EXPECT_EQ(s.position.z, 3.0f);
         }},
        {R"({"name": "longer name", "intValue": -2147483648, "ulongValue": 18446744073709551615, "flag": false})",
         [](const CodecSample& s) {
             EXPECT_EQ(s.name, "longer name");
             // The smallest int is written as a subtraction because 2147483648 is no int literal,
             // and negating it would give a wider type.
             EXPECT_EQ(s.intValue, -2147483647 - 1);
             EXPECT_EQ(s.ulongValue, 18446744073709551615ull);
             EXPECT_FALSE(s.flag);
             EXPECT_EQ(s.numbers, (std::vector<SInt32>{1, 2, 3}));
         }},
        {R"({"numbers": [], "words": ["xy", "", "12345"], "bytes": [255]})", [](const CodecSample& s) {
             // Arrays are replaced whole, never merged by index, so an empty array empties the
             // field. The words of 2, 0 and 5 characters each need a different amount of padding.
             EXPECT_TRUE(s.numbers.empty());
             EXPECT_EQ(s.words, (std::vector<std::string>{"xy", "", "12345"}));
             EXPECT_EQ(s.bytes, std::vector<UInt8>{255});
         }},
        {R"({"inners": [{"x": 2, "label": "a"}, {"x": 3, "label": "bb"}], "inner": {"label": "changed"}})",
         [](const CodecSample& s) {
             // An ASSERT, because the next lines index element 1. It leaves only this lambda, not
             // the test.
             ASSERT_EQ(s.inners.size(), 2u);
             EXPECT_EQ(s.inners[1].x, 3.0f);
             EXPECT_EQ(s.inners[1].label, "bb");
             // The single inner has a base value to fall back on, so a source that gives only the
             // label keeps x.
             EXPECT_EQ(s.inner.x, 1.5f);
             EXPECT_EQ(s.inner.label, "changed");
         }},
        {R"({"table": [{"first": "a", "second": 1}, {"first": "b", "second": 2}]})", [](const CodecSample& s) {
             // The default entry "k" is gone: a map is replaced whole like any other array.
             EXPECT_EQ(s.table, (std::map<std::string, SInt32>{{"a", 1}, {"b", 2}}));
         }},
        {R"({"reference": {"id": 5}})", [](const CodecSample& s) { EXPECT_EQ(s.reference.GetInstanceID(), 10); }},
        {R"({"reference": null})", [](const CodecSample& s) { EXPECT_TRUE(s.reference.IsNull()); }},
        {R"({"floatValue": 3, "doubleValue": 0.1})", [](const CodecSample& s) {
             EXPECT_EQ(s.floatValue, 3.0f);
             // Exact equality holds only if 0.1 never passes through a float on its way.
             EXPECT_EQ(s.doubleValue, 0.1);
         }},
        // JSON has no infinity: the words stand for it.
        {R"({"floatValue": "Infinity"})", [](const CodecSample& s) { EXPECT_EQ(s.floatValue, INFINITY); }},
        {R"({"floatValue": "-Infinity"})", [](const CodecSample& s) { EXPECT_EQ(s.floatValue, -INFINITY); }},
        // Flags and script booleans are stored as a byte.
        {R"({"byte": true})", [](const CodecSample& s) { EXPECT_EQ(s.byte, 1); }},
        {R"({"byte": false})", [](const CodecSample& s) { EXPECT_EQ(s.byte, 0); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        CodecSample result;
        std::string error;
        ASSERT_TRUE(MergeIntoSample(json::parse(c.source), result, error)) << error;
        c.check(result);
    }
}

// Each source must fail with a message containing the expected text, which for most cases includes
// the path of the field, such as 'numbers[1]' or 'inners[0].label'.
TEST(TypeTreeValueCodec, MergeRefusesWhatTheFieldCannotHold)
{
    // The numbers sit just past a limit: 2147483648 is one above the largest int, 256 one above a
    // byte, -32769 one below a 16-bit integer. Booleans are refused for ushortValue though byte
    // takes them, and "infinity" fails because the accepted words are case-sensitive. Array
    // elements are built without a base, so inners[0] must give all its fields where inner may
    // omit some.
    const struct
    {
        const char* source;
        const char* expected;
    } cases[] = {
        {R"({"nope": 1})", "unknown field 'nope'"},
        {R"({"inner": {"y": 1}})", "unknown field 'inner.y'"},
        {R"({"flag": 1})", "field 'flag': expected a boolean, found number"},
        {R"({"intValue": 1.5})", "field 'intValue': expected an integer, found number"},
        {R"({"intValue": 2147483648})", "field 'intValue': 2147483648 does not fit int"},
        {R"({"byte": 256})", "field 'byte': 256 does not fit UInt8"},
        {R"({"byte": -1})", "field 'byte': -1 does not fit UInt8"},
        {R"({"ushortValue": true})", "field 'ushortValue': expected an integer, found boolean"},
        {R"({"shortValue": -32769})", "does not fit SInt16"},
        {R"({"ushortValue": 65536})", "does not fit UInt16"},
        {R"({"uintValue": -1})", "does not fit unsigned int"},
        {R"({"longValue": 9223372036854775808})", "does not fit SInt64"},
        {R"({"ulongValue": -1})", "does not fit UInt64"},
        {R"({"floatValue": 1e39})", "does not fit float"},
        {R"({"floatValue": "1"})", "expected a number, found string"},
        {R"({"floatValue": "infinity"})", "expected a number, found string"},
        {R"({"name": null})", "field 'name': expected a string, found null"},
        {R"({"numbers": {"0": 1}})", "field 'numbers': expected an array, found object"},
        {R"({"numbers": [1, "2"]})", "field 'numbers[1]': expected an integer, found string"},
        {R"({"inner": [1]})", "field 'inner': expected an object, found array"},
        {R"({"inners": [{"x": 1}]})", "missing field 'inners[0].label'"},
        {R"({"table": [{"first": "a"}]})", "missing field 'table[0].second'"},
        {R"({"reference": {"id": 99}})", "field 'reference': no such object"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        CodecSample result;
        std::string error;
        EXPECT_FALSE(MergeIntoSample(json::parse(c.source), result, error));
        // The text is checked too, so a case that fails for another reason does not pass.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Checks that the resolver is told which class a reference field holds, taken from the type tree
// of a real GameObject.
TEST(TypeTreeValueCodec, ReferencesNameTheClassTheFieldHolds)
{
    Object* gameObject = Object::CreateByClassID(ClassID(GameObject));
    ASSERT_NE(gameObject, nullptr);
    gameObject->Reset();
    TypeTree tree;
    GenerateTypeTree(*gameObject, tree);
    dynamic_array<UInt8> bytes;
    WriteObjectToBuffer(*gameObject, bytes);
    json base;
    json merged;
    std::string error;
    StubResolver resolver;
    ASSERT_TRUE(TypeTreeValueCodec::Decode(tree, bytes, base, error)) << error;
    EXPECT_TRUE(TypeTreeValueCodec::Merge(tree, base, json::parse(R"({"m_Component": [{"first": 4, "second": {"id": 3}}]})"),
                                          resolver, merged, error))
        << error;
    // One reference in the source means exactly one call, with the class name free of any pointer
    // decoration.
    EXPECT_EQ(resolver.m_ClassNames, std::vector<std::string>{"Component"});
    // The resolver doubles the id, so 3 is stored as instance ID 6.
    EXPECT_EQ(merged["m_Component"][0]["second"], 6);
    DestroyObjectAndFree(gameObject);
}

// Sends an object of each creatable class through bytes, JSON and bytes again, so a layout the
// codec cannot handle shows up under its class name.
TEST(TypeTreeValueCodec, EveryClassThatCanBeMadeDecodesItsOwnDefaults)
{
    std::vector<int> classIDs;
    Object::CollectDerivedClassIDs(ClassID(Object), classIDs, 1);
    int checked = 0;
    for (int classID : classIDs)
    {
        const ClassTypeInfo* info = Object::FindClassTypeInfo(classID);
        // A class without a factory cannot be instantiated, so it has nothing to serialize.
        if (info == nullptr || info->factory == nullptr)
            continue;
        SCOPED_TRACE(info->className);
        Object* object = Object::CreateByClassID(classID);
        ASSERT_NE(object, nullptr);
        object->Reset();
        // A name whose length needs padding shows where alignment goes.
        object->SetName("odd");
        TypeTree tree;
        GenerateTypeTree(*object, tree);
        dynamic_array<UInt8> bytes;
        WriteObjectToBuffer(*object, bytes);
        json value;
        dynamic_array<UInt8> again;
        std::string error;
        // EXPECT and not ASSERT here, so that after a failure the object is still destroyed and
        // the remaining classes are still tried.
        EXPECT_TRUE(TypeTreeValueCodec::Decode(tree, bytes, value, error)) << error;
        EXPECT_TRUE(TypeTreeValueCodec::Encode(tree, value, again, error)) << error;
        EXPECT_TRUE(SameBytes(bytes, again));
        DestroyObjectAndFree(object);
        ++checked;
    }
    // Guards against passing without testing anything, should the class list come back empty or
    // nearly so.
    EXPECT_GE(checked, 10);
}
