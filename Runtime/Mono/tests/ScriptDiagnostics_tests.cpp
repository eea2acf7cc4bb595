// Layers, the profiler, the reproduction aid, the cursor and the component
// attributes as scripts use them.
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/tests/DiagnosticsTestSupport.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/model/CursorState.h"
#include "Runtime/objects/model/TagManager.h"

#include <climits>

namespace
{
// Calls small script probes and compares their answers with engine state or with the console
// output captured during the call. The layer tests register their own names before each case, and
// the cursor tests create textures and a default cursor that they take down again. The profiler,
// reproduction and attribute tests need no set-up of their own and use the shared base fixture
// directly. Script arguments go in as object pointers or as addresses of values, and results come
// back boxed or as managed arrays that helpers convert.
class ScriptLayers : public DiagnosticsScriptTest
{
protected:
    void SetUp() override
    {
        // The default names are registered first, and the test's own layers are then added on top
        // of them.
        RegisterDefaultTagsAndLayers();
        RegisterDefaultLayer(8, "Enemies");
        // An empty name leaves the layer unnamed, so looking up "" must not find layer 9.
        RegisterDefaultLayer(9, "");
        // 31 is the highest layer, and its mask bit is the sign bit of an int.
        RegisterDefaultLayer(31, "Last");
    }
};

TEST_F(ScriptLayers, LayerNamesInsideTheRangeAndAnErrorOutsideIt)
{
    ScriptingConsoleCapture console;
    EXPECT_EQ(ToStrings(Call("LayerProbe", "Names", {MakeIntArray({0, 4, 8, 31, 3, -1, 32, INT_MIN})})),
              (std::vector<std::string>{"Default", "Water", "Enemies", "Last", "", "", "", ""}));
    // Layer 3 is inside the range and merely has no name, so it gives an empty string without an
    // error.
    EXPECT_EQ(console.CountEntries("Layer index out of bounds"), 3) << "-1, 32 and INT_MIN";
}

TEST_F(ScriptLayers, NamesMatchExactlyAndUnnamedLayersAreNotFound)
{
    // Case and a trailing space both count: "enemies" and "Enemies " are not "Enemies". The empty
    // name and a null entry give -1 as well.
    EXPECT_EQ(ToInts(Call("LayerProbe", "Layers",
                          {MakeStringArray({"Default", "Enemies", "Last", "enemies", "DEFAULT", "Enemies ", "Nothing",
                                            "", nullptr})})),
              (std::vector<int>{0, 8, 31, -1, -1, -1, -1, -1, -1}));
}

TEST_F(ScriptLayers, MasksOfNamedLayers)
{
    const struct
    {
        std::vector<const char*> names;
        // "Default" adds nothing: it is layer 0, yet its mask is 0 and not 1. Bits are combined by
        // OR, so naming "Enemies" twice still gives 1 << 8 = 256. INT_MIN is bit 31 alone.
        int mask;
    } cases[] = {
        {{}, 0},
        {{"Default"}, 0},
        {{"Water", "Enemies"}, (1 << 4) | (1 << 8)},
        {{"Enemies", "Enemies"}, 1 << 8},
        {{"Last"}, INT_MIN},
        // An unknown name is layer -1, whose shift sets bit 31.
        {{"Nothing"}, INT_MIN},
        {{"UI", "nothing"}, (1 << 5) | INT_MIN},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.names.empty() ? "(none)" : c.names[0]);
        MonoObject* result = Call("LayerProbe", "Mask", {MakeStringArray(c.names)});
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(*static_cast<int*>(mono_object_unbox(result)), c.mask);
    }
    // A null array is different from an empty one, which gives mask 0: it raises an exception, and
    // the probe returns the exception's name.
    EXPECT_EQ(ToString(Call("LayerProbe", "MaskOfNull")), "NullReferenceException");
}

TEST_F(ScriptLayers, MasksConvertToAndFromInts)
{
    // -1 has every bit set and INT_MIN only the sign bit, so a conversion that lost or changed the
    // sign would show.
    for (int value : {5, 0, -1, INT_MIN})
    {
        int argument = value;
        EXPECT_EQ(ToInts(Call("LayerProbe", "Conversions", {&argument})), (std::vector<int>{value, value, value}));
    }
}

using ScriptProfiler = DiagnosticsScriptTest;

TEST_F(ScriptProfiler, SwitchesStayOffAndEverySetIsReported)
{
    ScriptingConsoleCapture console;
    EXPECT_EQ(ToBools(Call("ProfilerProbe", "SetAndRead")), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(console.CountEntries("Profiler is not supported in this build"), 4)
        << "two enabled sets, one each of the others";
    EXPECT_EQ(console.CountErrors(), 4) << "sampling reports nothing";
}

TEST_F(ScriptProfiler, MemoryFiguresAreTheAllocatorsSums)
{
    const std::vector<unsigned> figures = ToUInts(Call("ProfilerProbe", "Memory"));
    // The size is checked with ASSERT because the lines below index into the result.
    ASSERT_EQ(figures.size(), 7u);
    EXPECT_GT(figures[0], 0u);
    EXPECT_GE(figures[1], figures[0]) << "reserved covers allocated";
    // The last four figures, from index 3 on, are fixed at zero in this build.
    EXPECT_EQ((std::vector<unsigned>(figures.begin() + 3, figures.end())), (std::vector<unsigned>{0, 0, 0, 0}));

    // A block the engine allocates shows in the scripts' figure.
    constexpr size_t kBlock = 8u << 20;
    // Asks the script again on each call, so the figure is fresh before, during and after the
    // allocation.
    auto allocated = [] { return *static_cast<unsigned*>(mono_object_unbox(Call("ProfilerProbe", "Allocated"))); };
    const unsigned before = allocated();
    void* block = AllocateLabelled(kBlock, 16, kMemDefault);
    ASSERT_NE(block, nullptr);
    const unsigned during = allocated();
    FreeLabelled(block, kMemDefault);
    // Leaves 64 KiB of slack, as other memory may be released between the two readings: the rise
    // must be at least 8388608 - 65536 = 8323072 bytes.
    EXPECT_GE(during - before, kBlock - (64u << 10)) << before << " then " << during;
    EXPECT_LT(allocated(), during);
}

using ScriptReproduction = DiagnosticsScriptTest;

TEST_F(ScriptReproduction, CapturingAScreenshotRaisesTheEngineException)
{
    EXPECT_EQ(ToString(Call("ReproductionProbe", "Capture")),
              "VeltoEngine.VeltoException: This method only works with internal development builds.");
}

class ScriptCursor : public DiagnosticsScriptTest
{
protected:
    void SetUp() override
    {
        m_Default = ProduceObject<Texture2D>();
        m_Texture = ProduceObject<Texture2D>();
        // The default hotspot is 1, 2 and not 0, 0, so a return to the default differs from a
        // texture set without a hotspot.
        CursorState::SetDefaultCursor(m_Default, 1.0f, 2.0f);
    }
    void TearDown() override
    {
        // The cursor state is destroyed before the textures it refers to by instance ID.
        CursorState::Destroy();
        DestroyObjectAndFree(m_Texture);
        DestroyObjectAndFree(m_Default);
    }
    // Looked up anew on each use, so every check sees the cursor as the last call left it.
    static const CursorRecord& Current() { return CursorState::Get().GetCurrentCursor(); }

    Texture2D* m_Default = nullptr;
    Texture2D* m_Texture = nullptr;
};

TEST_F(ScriptCursor, ATextureBecomesTheCursorWithItsHotspot)
{
    MonoObject* texture = ObjectToScriptingObject(m_Texture);
    ASSERT_NE(texture, nullptr);
    // Both values are exact in binary, so they can be compared for equality after the trip through
    // the script.
    float x = 3.5f;
    float y = 4.25f;
    Call("CursorProbe", "Set", {texture, &x, &y});
    EXPECT_EQ(Current().textureInstanceID, m_Texture->GetInstanceID());
    EXPECT_EQ(Current().hotSpotX, 3.5f);
    EXPECT_EQ(Current().hotSpotY, 4.25f);

    Call("CursorProbe", "SetWithoutHotspot", {texture});
    EXPECT_EQ(Current().textureInstanceID, m_Texture->GetInstanceID());
    EXPECT_EQ(Current().hotSpotX, 0.0f);
    EXPECT_EQ(Current().hotSpotY, 0.0f);
    EXPECT_EQ(CursorState::Get().GetCachedCursorCount(), 1u) << "one entry per texture, its hotspot replaced";
}

TEST_F(ScriptCursor, NoTextureOrOneThatIsGoneBringsTheDefaultBack)
{
    MonoObject* texture = ObjectToScriptingObject(m_Texture);
    Call("CursorProbe", "SetWithoutHotspot", {texture});
    ASSERT_EQ(Current().textureInstanceID, m_Texture->GetInstanceID());

    Call("CursorProbe", "SetWithoutHotspot", {nullptr});
    EXPECT_EQ(Current().textureInstanceID, m_Default->GetInstanceID());
    // The hotspot of the default comes back along with its texture.
    EXPECT_EQ(Current().hotSpotX, 1.0f);

    Call("CursorProbe", "SetWithoutHotspot", {texture});
    DestroyObjectAndFree(m_Texture);
    // Set to null so that TearDown does not destroy the same texture a second time.
    m_Texture = nullptr;
    // The script object still exists although its engine object is gone, and it must be treated
    // like no texture at all.
    Call("CursorProbe", "SetWithoutHotspot", {texture});
    EXPECT_EQ(Current().textureInstanceID, m_Default->GetInstanceID());
}

using ScriptComponentAttributes = DiagnosticsScriptTest;

TEST_F(ScriptComponentAttributes, AttributesKeepWhatTheirConstructorsWereGiven)
{
    // The required-component attribute keeps three slots, so the type that was not given appears
    // as null.
    EXPECT_EQ(ToString(Call("AttributedProbe", "Describe")), "Transform,Camera,null Tests/Probe:7 Reset probe 11");
}
} // namespace
