/*
 * Checks the InputManager's data rather than its frame behaviour: the key name table, the default
 * axes, the type tree and the stored bytes. Keys are integer codes in memory but names in storage,
 * so the name translation tested first underlies the serialization tests. Those build the expected
 * or incoming bytes with AppendAxis and compare them with what the manager writes or reads. A
 * manager from ManagerScope already has the default axes, so tests that need an empty list clear
 * it first.
 */
#include "Runtime/player/managers/InputManager.h"

#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace
{
// An axis as stored: keys by name.
struct StoredAxis
{
    std::string name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    // The stored order puts the negative key before the positive one, the reverse of the Expected
    // table in the reset test. Brace lists for this struct must follow it, as swapped names would
    // still compile.
    std::string negative;
    std::string positive;
    std::string altNegative;
    std::string altPositive;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
    SInt32 type;
    SInt32 axis;
    SInt32 joyNum;
};

void AppendAxis(ExpectedStream& stream, const StoredAxis& axis)
{
    stream.String(axis.name).String(axis.descriptiveName).String(axis.descriptiveNegativeName);
    stream.String(axis.negative).String(axis.positive).String(axis.altNegative).String(axis.altPositive);
    // The two bools take one byte each, so padding follows them before the integers start.
    stream.Float(axis.gravity).Float(axis.dead).Float(axis.sensitivity).Bool(axis.snap).Bool(axis.invert).Align();
    stream.Int(axis.type).Int(axis.axis).Int(axis.joyNum);
}
} // namespace

TEST(InputManager, KeyNamesTranslateBothWays)
{
    struct Case
    {
        int code;
        const char* name;
    };
    // The codes form blocks with fixed spacing. A joystick's button is 330 + 20 * joystick +
    // button, so joystick 3 button 4 is 330 + 60 + 4 = 394, and joystick 11 button 19 is the last
    // code, 569. Buttons without a joystick number fill the first 20, from 330 to 349.
    const Case cases[] = {
        {8, "backspace"},   {9, "tab"},          {12, "clear"},
        {13, "return"},     {19, "pause"},       {27, "escape"},
        {32, "space"},      {33, "!"},           {36, "$"},
        {38, "&"},          {47, "/"},           {48, "0"},
        {57, "9"},          {58, ":"},           {64, "@"},
        {91, "["},          {96, "`"},           {97, "a"},
        {122, "z"},         {127, "delete"},     {160, "world 0"},
        {255, "world 95"},  {256, "[0]"},        {265, "[9]"},
        {266, "[.]"},       {270, "[+]"},        {271, "enter"},
        {272, "equals"},    {275, "right"},      {281, "page down"},
        {282, "f1"},        {296, "f15"},        {300, "numlock"},
        {306, "left ctrl"}, {308, "left alt"},   {310, "left cmd"},
        {313, "alt gr"},    {322, "undo"},       {323, "mouse 0"},
        {329, "mouse 6"},   {330, "joystick button 0"}, {349, "joystick button 19"},
        {350, "joystick 1 button 0"}, {394, "joystick 3 button 4"}, {569, "joystick 11 button 19"},
    };
    for (const Case& key : cases)
    {
        EXPECT_EQ(KeyCodeToKeyName(key.code), key.name) << key.code;
        EXPECT_EQ(KeyNameToKeyCode(key.name), key.code) << key.name;
    }
}

TEST(InputManager, UnnamedCodesAndUnknownNamesGiveNothing)
{
    // These codes fall in the gaps between named keys or outside the table. Capital letters, 65
    // and 90, have no name of their own.
    for (int code : {0, 1, 7, 10, 11, 14, 18, 20, 26, 28, 31, 37, 65, 90, 123, 126, 128, 159, 297, 299, 570, -1})
        EXPECT_EQ(KeyCodeToKeyName(code), "") << code;
    // Most of these are near misses: wrong case, a number one past its block, or a trailing space.
    // Code 0 therefore means both "no key" and "unknown name".
    for (const char* name : {"", "Space", "A", "Z", "%", "f16", "world 96", "mouse 7", "joystick button 20",
                             "joystick 12 button 0", "joystick 0 button 0", "left shift "})
        EXPECT_EQ(KeyNameToKeyCode(name), 0) << name;
}

TEST(InputManager, ResetGivesTheFifteenDefaultAxes)
{
    struct Expected
    {
        const char* name;
        int type;
        const char* positive;
        const char* negative;
        const char* altPositive;
        const char* altNegative;
        float gravity;
        float dead;
        float sensitivity;
        bool snap;
        bool invert;
        int axis;
    };
    // The order is part of the contract. Names repeat, and the earlier definition wins when
    // magnitudes are equal, so the key axes have to stay ahead of the joystick ones. Types are 0
    // for keys and buttons, 1 for mouse movement and 2 for joysticks.
    const Expected expected[] = {
        {"Horizontal", 0, "right", "left", "d", "a", 3, 0.001f, 3, true, false, 0},
        {"Vertical", 0, "up", "down", "w", "s", 3, 0.001f, 3, true, false, 0},
        {"Fire1", 0, "left ctrl", "", "mouse 0", "", 1000, 0.001f, 1000, false, false, 0},
        {"Fire2", 0, "left alt", "", "mouse 1", "", 1000, 0.001f, 1000, false, false, 0},
        {"Fire3", 0, "left cmd", "", "mouse 2", "", 1000, 0.001f, 1000, false, false, 0},
        {"Jump", 0, "space", "", "", "", 1000, 0.001f, 1000, false, false, 0},
        {"Mouse X", 1, "", "", "", "", 0, 0, 0.1f, false, false, 0},
        {"Mouse Y", 1, "", "", "", "", 0, 0, 0.1f, false, false, 1},
        {"Mouse ScrollWheel", 1, "", "", "", "", 0, 0, 0.1f, false, false, 2},
        {"Horizontal", 2, "", "", "", "", 0, 0.19f, 1, false, false, 0},
        {"Vertical", 2, "", "", "", "", 0, 0.19f, 1, false, true, 1},
        {"Fire1", 0, "joystick button 0", "", "", "", 1000, 0.001f, 1000, false, false, 0},
        {"Fire2", 0, "joystick button 1", "", "", "", 1000, 0.001f, 1000, false, false, 0},
        {"Fire3", 0, "joystick button 2", "", "", "", 1000, 0.001f, 1000, false, false, 0},
        {"Jump", 0, "joystick button 3", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    };

    ManagerScope<InputManager> input;
    // Leaves a list of the wrong length, so a Reset that appended would end with 17 axes instead
    // of 15.
    input->m_Axes.resize(2);
    input->m_CompositionString = "kana";
    input->Reset();
    EXPECT_EQ(input->m_CompositionString, "");
    ASSERT_EQ(input->m_Axes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const InputAxis& axis = input->m_Axes[i];
        const Expected& want = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(axis.m_Name, want.name);
        EXPECT_EQ(axis.type, want.type);
        // Codes are compared by name, and an unbound button, code 0, matches the empty string.
        EXPECT_EQ(KeyCodeToKeyName(axis.positiveButton), want.positive);
        EXPECT_EQ(KeyCodeToKeyName(axis.negativeButton), want.negative);
        EXPECT_EQ(KeyCodeToKeyName(axis.altPositiveButton), want.altPositive);
        EXPECT_EQ(KeyCodeToKeyName(axis.altNegativeButton), want.altNegative);
        EXPECT_EQ(axis.gravity, want.gravity);
        EXPECT_EQ(axis.dead, want.dead);
        EXPECT_EQ(axis.sensitivity, want.sensitivity);
        EXPECT_EQ(axis.snap, want.snap);
        EXPECT_EQ(axis.invert, want.invert);
        EXPECT_EQ(axis.axis, want.axis);
        EXPECT_EQ(axis.joyNum, 0);
        EXPECT_EQ(axis.descriptiveName, "");
        EXPECT_EQ(axis.m_Value, 0.0f);
    }
}

TEST(InputManager, StartsWithNoInputAndTheDefaultFlags)
{
    ManagerScope<InputManager> input;
    EXPECT_TRUE(input->m_KeysHeld.none());
    EXPECT_TRUE(input->m_KeysDownThisFrame.none());
    EXPECT_TRUE(input->m_KeysUpThisFrame.none());
    // One bit for each code from 0 to 569, the last joystick button.
    EXPECT_EQ(input->m_KeysHeld.size(), 570u);
    for (const std::vector<float>& joystick : input->m_JoystickAxes)
        EXPECT_EQ(joystick, std::vector<float>(20, 0.0f));
    EXPECT_TRUE(input->m_EatKeyPressOnTextFieldFocus);
    EXPECT_TRUE(input->m_SimulateMouseWithTouches);
    EXPECT_FALSE(input->m_ShouldQuit);
    EXPECT_FALSE(input->m_TextFieldInput);
    EXPECT_EQ(input->m_IMECompositionMode, 0);
}

TEST(InputManager, TypeTreeListsEveryAxisField)
{
    ManagerScope<InputManager> input;
    // The four buttons appear as strings although the axis holds integer codes. The evaluated
    // m_Value has no row because it is not stored.
    const std::vector<FieldRow> expected = {
        {0, "Base", "InputManager", -1, 0x0},
        {1, "m_Axes", "vector", -1, 0x800},
        {2, "Array", "Array", -1, 0x800},
        {3, "size", "int", 4, 0x800},
        {3, "data", "InputAxis", -1, 0x800},
        {4, "m_Name", "string", -1, 0x800},
        {4, "descriptiveName", "string", -1, 0x800},
        {4, "descriptiveNegativeName", "string", -1, 0x800},
        {4, "negativeButton", "string", -1, 0x800},
        {4, "positiveButton", "string", -1, 0x800},
        {4, "altNegativeButton", "string", -1, 0x800},
        {4, "altPositiveButton", "string", -1, 0x800},
        {4, "gravity", "float", 4, 0x800},
        {4, "dead", "float", 4, 0x800},
        {4, "sensitivity", "float", 4, 0x800},
        {4, "snap", "bool", 1, 0x800},
        {4, "invert", "bool", 1, 0x800},
        {4, "type", "int", 4, 0x800},
        {4, "axis", "int", 4, 0x800},
        {4, "joyNum", "int", 4, 0x800},
    };
    TypeTree tree;
    GenerateTypeTree(*input, tree);
    EXPECT_EQ(FlattenTypeTree(tree), expected);
    // The version belongs to the axis element and not to the manager, so the path goes through the
    // vector's "Array" and "data" nodes to reach it.
    const TypeTree* axis = tree.FindByPath("m_Axes.Array.data");
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->m_Version, 3);
}

TEST(InputManager, AxesAreStoredWithKeysByName)
{
    ManagerScope<InputManager> input;
    // Removes the fifteen default axes, so the count in the stream is 1.
    input->m_Axes.clear();
    InputAxis& axis = input->m_Axes.emplace_back();
    axis.m_Name = "Throttle";
    axis.descriptiveName = "Go";
    axis.descriptiveNegativeName = "Back up";
    axis.positiveButton = KeyNameToKeyCode("w");
    axis.negativeButton = KeyNameToKeyCode("joystick 3 button 4");
    axis.altPositiveButton = 37; // unnamed: stored as ""
    axis.gravity = 2.5f;
    axis.dead = 0.25f;
    axis.sensitivity = 7.0f;
    axis.snap = true;
    axis.type = kAxisJoystick;
    axis.axis = 5;
    axis.joyNum = 3;
    axis.m_Value = 0.75f; // not stored

    ExpectedStream expected;
    expected.Int(1);
    // The negative key comes first, so "joystick 3 button 4" stands before "w".
    AppendAxis(expected, {"Throttle", "Go", "Back up", "joystick 3 button 4", "w", "", "", 2.5f, 0.25f, 7.0f, true,
                          false, 2, 5, 3});

    ManagerScope<InputManager> copy;
    EXPECT_EQ(ExpectRoundTrip(*input, *copy), expected.Bytes());
    // The copy began with the default axes, so a size of 1 also shows that reading replaces the
    // list.
    ASSERT_EQ(copy->m_Axes.size(), 1u);
    const InputAxis& read = copy->m_Axes[0];
    EXPECT_EQ(read.descriptiveNegativeName, "Back up");
    EXPECT_EQ(read.negativeButton, 394);
    // Code 37 is lost on the way: it was written as an empty name, which reads back as 0.
    EXPECT_EQ(read.altPositiveButton, 0);
    EXPECT_EQ(read.joyNum, 3);
    EXPECT_EQ(read.m_Value, 0.0f);
}

TEST(InputManager, DefaultAxesRoundTrip)
{
    ManagerScope<InputManager> input;
    ManagerScope<InputManager> copy;
    // Without this the fifteen axes below could be the copy's own defaults rather than the ones
    // read.
    copy->m_Axes.clear();
    ExpectRoundTrip(*input, *copy);
    ASSERT_EQ(copy->m_Axes.size(), 15u);
    EXPECT_EQ(copy->m_Axes[2].altPositiveButton, kFirstMouseButtonKeyCode);
    // The last default axis is "Jump" on joystick button 3, and 330 + 3 = 333.
    EXPECT_EQ(copy->m_Axes[14].positiveButton, 333);
}

TEST(InputManager, ReadingReplacesTheAxesAndUnknownKeysBecomeNone)
{
    ExpectedStream stored;
    stored.Int(2);
    // The key names start with the negative one: "Space" fails on its capital letter, "nonsense"
    // is no key, and "left shift" is valid and becomes 304.
    AppendAxis(stored, {"Shout", "", "", "Space", "nonsense", "left shift", "", 1, 0.5f, 2, false, true, 0, 0, 0});
    AppendAxis(stored, {"Look", "", "", "", "", "", "", 0, 0, 0.5f, false, false, 1, 1, 0});

    ManagerScope<InputManager> input;
    LogCapture capture;
    ReadObjectBytes(*input, stored.Bytes());
    // Unknown key names are dropped without a log message, unlike codes outside the table given to
    // SetKeyState.
    EXPECT_TRUE(capture.Entries().empty());
    ASSERT_EQ(input->m_Axes.size(), 2u);
    const InputAxis& shout = input->m_Axes[0];
    EXPECT_EQ(shout.negativeButton, 0) << "names are case-sensitive";
    EXPECT_EQ(shout.positiveButton, 0);
    EXPECT_EQ(shout.altNegativeButton, 304);
    EXPECT_TRUE(shout.invert);
    EXPECT_EQ(input->m_Axes[1].m_Name, "Look");
    EXPECT_EQ(input->m_Axes[1].type, kAxisMouseMovement);
}
