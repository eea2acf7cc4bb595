// Script field data written for another layout of the script (a field added,
// removed or of another type): the read refuses it with an error and leaves
// the fields at their values instead of reading garbage, and with the stored
// layout at hand it reads every field that still matches by name and type.
// Corrupt counts end the read safely.
#include "Runtime/Mono/serialization/ScriptFieldTransfer.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/tests/ScriptFieldTestSupport.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/objects/serialize/BinaryReadTransfer.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/TypeTree.h"

#include <cstring>
#include <string>

namespace
{
class ScriptFieldLayoutTest : public ScriptFieldTest
{
protected:
    static dynamic_array<UInt8> WrittenV1()
    {
        ScriptingObjectHandle v1 = NewScript("LayoutV1");
        void* arguments[] = {v1.Get()};
        Call("Layouts", "FillV1", arguments);
        return WriteFields(v1.Get());
    }
    static std::string Describe(const char* version, MonoObject* script)
    {
        void* arguments[] = {script};
        return CallText("Layouts", (std::string("Describe") + version).c_str(), arguments);
    }
    /// Reads with the stored layout; false when the read refused the data.
    static bool ReadWithLayout(MonoObject* script, const TypeTree& layout, dynamic_array<UInt8>& bytes,
                               size_t* consumed = nullptr)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        const bool read =
            ReadScriptFieldsWithLayout(transfer, layout, script, GetScriptingObjectClass(script), nullptr);
        const size_t end = transfer.GetCachedReader().End();
        if (consumed != nullptr)
            *consumed = end;
        return read;
    }
};

TEST_F(ScriptFieldLayoutTest, DataOfTheSameLayoutReadsBack)
{
    dynamic_array<UInt8> bytes = WrittenV1();
    ScriptingObjectHandle v1 = NewScript("LayoutV1");
    ScriptingConsoleCapture console;
    ASSERT_TRUE(ReadFields(v1.Get(), bytes));
    EXPECT_EQ(Describe("V1", v1.Get()), "5 stored 25");
    EXPECT_EQ(console.CountErrors(), 0);
}

TEST_F(ScriptFieldLayoutTest, DataOfAnotherLayoutIsRefusedAndTheFieldsKeepTheirValues)
{
    struct Case
    {
        const char* script;
        const char* version;
        const char* defaults;
    };
    const Case cases[] = {
        {"LayoutV2", "V2", "-1 -1 default b -10"}, // a field added
        {"LayoutV3", "V3", "-10 -10"},              // one removed, one of another type
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        dynamic_array<UInt8> bytes = WrittenV1();
        ScriptingObjectHandle script = NewScript(c.script);
        ScriptingConsoleCapture console;
        // The rest of the object's data is passed over: the reader ends at its end, in bounds.
        EXPECT_TRUE(ReadFields(script.Get(), bytes));
        EXPECT_EQ(Describe(c.version, script.Get()), c.defaults);
        EXPECT_EQ(console.CountEntries("do not match the data stored for them"), 1);
    }
}

TEST_F(ScriptFieldLayoutTest, TheStoredLayoutReadsTheFieldsThatMatchByNameAndType)
{
    TypeTree stored;
    FieldsTypeTree(Class("LayoutV1"), stored);
    struct Case
    {
        const char* script;
        const char* version;
        const char* expected;
    };
    const Case cases[] = {
        {"LayoutV1", "V1", "5 stored 25"},
        {"LayoutV2", "V2", "5 -1 stored 25"}, // the added field keeps its default
        {"LayoutV3", "V3", "-10 25"},          // 'a' changed type: not read; 'b' is gone
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        dynamic_array<UInt8> bytes = WrittenV1();
        ScriptingObjectHandle script = NewScript(c.script);
        ScriptingConsoleCapture console;
        size_t consumed = 0;
        EXPECT_TRUE(ReadWithLayout(script.Get(), stored, bytes, &consumed));
        EXPECT_EQ(consumed, bytes.size());
        EXPECT_EQ(Describe(c.version, script.Get()), c.expected);
        EXPECT_EQ(console.CountErrors(), 0);
    }
}

TEST_F(ScriptFieldLayoutTest, AStoredLayoutThatDoesNotFitItsDataStopsTheRead)
{
    TypeTree stored;
    FieldsTypeTree(Class("LayoutV1"), stored);
    dynamic_array<UInt8> bytes = WrittenV1();
    // 'b' claims more bytes than there are.
    const SInt32 huge = 0x7ffffff0;
    std::memcpy(bytes.data() + 4, &huge, 4);
    ScriptingObjectHandle script = NewScript("LayoutV2");
    ScriptingConsoleCapture console;
    EXPECT_FALSE(ReadWithLayout(script.Get(), stored, bytes));
    EXPECT_EQ(Describe("V2", script.Get()), "5 -1 default b -10");
    EXPECT_GE(console.CountErrors(), 1);
}

TEST_F(ScriptFieldLayoutTest, CorruptCountsAreRefusedBeforeAnyFieldIsRead)
{
    struct Case
    {
        const char* name;
        size_t offset;
        SInt32 count;
    };
    // The AllFields layout begins: baseValue, flag (+align), count, ratio, precise (8), small (+align), text.
    const Case cases[] = {
        {"string count", 28, 0x7fffffff},
        {"negative string count", 28, -4},
        {"array count", 224, 0x40000000},
    };
    ScriptingObjectHandle source = NewScript("AllFields");
    const dynamic_array<UInt8> written = WriteFields(source.Get());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<UInt8> bytes = written;
        ASSERT_GT(bytes.size(), c.offset + 4);
        std::memcpy(bytes.data() + c.offset, &c.count, 4);
        ScriptingObjectHandle script = NewScript("AllFields");
        void* arguments[] = {script.Get()};
        const std::string before = CallText("AllFields", "Describe", arguments);
        ScriptingConsoleCapture console;
        // Refused before anything is read: the reader passes over the data, in bounds.
        EXPECT_TRUE(ReadFields(script.Get(), bytes));
        EXPECT_EQ(console.CountEntries("do not match the data stored for them"), 1);
        EXPECT_EQ(CallText("AllFields", "Describe", arguments), before);
    }
}

} // namespace
