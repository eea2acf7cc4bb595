// Text assets: their serialized form, and their content as scripts read it.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/objects/assets/TextAsset.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// CatchText joins the exception's type and message with "|", so the native side can check both in
// one string.
const char* kReaderSource = R"(
using System;
using VeltoEngine;
namespace VeltoTests
{
    public static class TextReader
    {
        public static string Text(TextAsset asset) { return asset.text; }
        public static int Count(TextAsset asset) { return asset.bytes.Length; }
        public static int ByteAt(TextAsset asset, int index) { return asset.bytes[index]; }
        public static string CatchText(TextAsset asset)
        {
            try { return asset.text; }
            catch (Exception e) { return e.GetType().FullName + "|" + e.Message; }
        }
    }
}
)";

class TextAssetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The assembly has to be compiled before the manager is created, because the manager loads
        // it by name.
        ASSERT_TRUE(CompileTestAssembly("TextReader.dll", {{"TextReader.cs", kReaderSource}}));
        s_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"TextReader.dll"}));
    }
    static void TearDownTestSuite() { DestroyObjectAndFree(s_Manager); }

    static TextAsset* MakeAsset(const std::string& content)
    {
        TextAsset* asset = ProduceObject<TextAsset>();
        asset->AssignScript(content);
        return asset;
    }
    static MonoObject* Call(const char* method, TextAsset* asset, int index = 0)
    {
        // Managed references go into the argument array as they are, value types by address.
        // Methods with one parameter do not read the second entry.
        void* arguments[] = {ObjectToScriptingObject(asset), &index};
        return InvokeStaticTestMethod(FindTestClass("VeltoTests", "TextReader"), method, arguments);
    }
    static std::string Text(TextAsset* asset)
    {
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call("Text", asset)));
    }

    static MonoManager* s_Manager;
};
MonoManager* TextAssetTest::s_Manager = nullptr;

TEST_F(TextAssetTest, ItLoadsFromASerializedFileWithEveryByteAndReachesScripts)
{
    // The length is given because the zero byte would otherwise end the string after "abc". The 8
    // bytes are three letters, the zero, three letters and 0xff.
    const std::string content("abc\0def\xff", 8);
    TextAsset* written = MakeAsset(content);
    written->SetName("Notes");
    written->SetPathName("Assets/Notes.txt");
    PersistentManager& persistent = *GetPersistentManager();
    ASSERT_TRUE(WriteObjectsAsDataFile(persistent, "texts.assets", std::vector<Object*>{written}));

    auto* loaded = dynamic_cast<TextAsset*>(
        LoadObjectByInstanceID(persistent.GetInstanceIDFromPathAndFileID("texts.assets", 1)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetScript(), content);
    EXPECT_EQ(loaded->GetPathName(), "Assets/Notes.txt");
    EXPECT_STREQ(loaded->GetName(), "Notes");
    EXPECT_EQ(loaded->GetScriptClassName(), "");

    // The text is cut at the zero before it is tested as UTF-8. Otherwise the 0xff at the end
    // would make the whole text empty, as it does for "ab\xff" in the next test.
    EXPECT_EQ(Text(loaded), "abc");
    EXPECT_EQ(UnboxInt(Call("Count", loaded)), 8);
    EXPECT_EQ(UnboxInt(Call("ByteAt", loaded, 3)), 0);
    // The last byte arrives as 255, not as a negative number.
    EXPECT_EQ(UnboxInt(Call("ByteAt", loaded, 7)), 0xff);
    DestroyObjectAndFree(loaded);
}

TEST_F(TextAssetTest, ScriptsSeeTheTextUpToTheFirstZeroOrNothingWhenItIsNotUTF8)
{
    struct Case
    {
        std::string content;
        std::string text;
    } cases[] = {
        {std::string("abc\0def", 7), "abc"},
        {"", ""},
        {"h\xc3\xa9llo", "h\xc3\xa9llo"},
        {"ab\xff", ""},
    };
    for (const Case& c : cases)
    {
        TextAsset* asset = MakeAsset(c.content);
        EXPECT_EQ(Text(asset), c.text) << c.content;
        // The byte count does not depend on what the text shows: "ab\xff" reads as empty but has 3
        // bytes, and the accented word has 6 bytes for 5 characters.
        EXPECT_EQ(UnboxInt(Call("Count", asset)), static_cast<int>(c.content.size())) << c.content;
        DestroyObjectAndFree(asset);
    }
}

TEST_F(TextAssetTest, ADestroyedAssetReadsAsANullReference)
{
    TextAsset* asset = MakeAsset("gone");
    MonoObject* wrapper = ObjectToScriptingObject(asset);
    ASSERT_NE(wrapper, nullptr);
    // Keeps the wrapper alive after its asset is gone.
    ScriptingObjectHandle kept(wrapper);
    DestroyObjectAndFree(asset);
    // The array is built by hand because Call would ask the freed asset for its wrapper.
    void* arguments[] = {kept.Get()};
    MonoObject* caught = InvokeStaticTestMethod(FindTestClass("VeltoTests", "TextReader"), "CatchText", arguments);
    // Nothing follows the bar, so the exception for a dead wrapper has an empty message.
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(caught)), "System.NullReferenceException|");
    void* none[] = {nullptr};
    caught = InvokeStaticTestMethod(FindTestClass("VeltoTests", "TextReader"), "CatchText", none);
    // For a plain null the message may hold text, so the comparison covers just the first 30
    // characters: 29 for the type name and one for the bar.
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(caught)).substr(0, 30),
              "System.NullReferenceException|");
}

TEST_F(TextAssetTest, SetTextKeepsValidTextAndStripsHighBytesOfInvalidTextUnlessAsked)
{
    // In invalid text the bytes from 0x7f up are dropped, so the five-part example, with 0xff,
    // 0x7f and 0x80 between its letters, is stored as "abc". Valid text keeps its multi-byte
    // characters, and a zero byte is kept too. The literals are split because a hex escape would
    // take a following "b" or "c" as another digit.
    struct Case
    {
        std::string text;
        bool keepAllBytes;
        std::string stored;
    } cases[] = {
        {"plain", false, "plain"},
        {"h\xc3\xa9llo", false, "h\xc3\xa9llo"},
        {"a\xff" "b\x7f" "c\x80", false, "abc"},
        {"a\xff" "b\x7f" "c\x80", true, "a\xff" "b\x7f" "c\x80"},
        {std::string("z\0y", 3), false, std::string("z\0y", 3)},
    };
    for (const Case& c : cases)
    {
        TextAsset* asset = MakeAsset("");
        // Both setters return true even when bytes were dropped, so the return value does not tell
        // whether the text was stored unchanged.
        EXPECT_TRUE(c.keepAllBytes ? asset->SetText(c.text, true) : asset->SetTextDefault(c.text));
        EXPECT_EQ(asset->GetScript(), c.stored) << c.text;
        DestroyObjectAndFree(asset);
    }
}
} // namespace
