// What a save writes and what it costs: the file's text byte for byte what
// the JSON library makes of the same values as a tree (the files the game
// stored before read and write the same), and a save of changed values into
// a file of its size takes no heap call.

#include "Host/Foundation/UserDefaults.h"
#include "Host/Foundation/UserDefaultsFormat.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/tests/HeapCallHook.h"
#include "Runtime/platform/ios/prefs/PlayerPrefs.h"
#include "Runtime/platform/ios/prefs/tests/PrefsTestSupport.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using HostFoundation::DefaultsDictionary;
using HostFoundation::DefaultsValue;

namespace
{
using nlohmann::json;
using PreferencesSaveTest = PrefsFixture;

// The file as a tree dumped by the library: the oracle of the text.
std::string TreeText(const DefaultsDictionary& values)
{
    auto number = [](double value) -> json {
        if (std::isnan(value))
            return "nan";
        if (std::isinf(value))
            return value > 0 ? "inf" : "-inf";
        return value;
    };
    json entries = json::object();
    for (const auto& [key, value] : values)
    {
        json entry;
        switch (value.GetKind())
        {
            case DefaultsValue::Kind::Integer: entry = {{"type", "integer"}, {"value", value.Integer64Value()}}; break;
            case DefaultsValue::Kind::Float: entry = {{"type", "float"}, {"value", number(value.DoubleValue())}}; break;
            case DefaultsValue::Kind::Double:
                entry = {{"type", "double"}, {"value", number(value.DoubleValue())}};
                break;
            case DefaultsValue::Kind::Boolean: entry = {{"type", "boolean"}, {"value", value.Integer64Value() != 0}}; break;
            case DefaultsValue::Kind::String: entry = {{"type", "string"}, {"value", value.Bytes()}}; break;
            case DefaultsValue::Kind::Data:
            {
                std::string hex;
                for (unsigned char byte : value.Bytes())
                    hex += "0123456789abcdef"[byte >> 4], hex += "0123456789abcdef"[byte & 15];
                entry = {{"type", "data"}, {"value", hex}};
                break;
            }
        }
        entries[key] = entry;
    }
    return json{{"format", 1}, {"values", entries}}.dump(1, '\t') + "\n";
}

TEST(PreferencesText, IsTheLibrarysDumpOfTheSameValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* what;
        DefaultsDictionary values;
    } cases[] = {
        {"no values", {}},
        {"integers", {{"a", DefaultsValue::Integer(0)}, {"b", DefaultsValue::Integer(-7)},
                      {"min", DefaultsValue::Integer(INT64_MIN)}, {"max", DefaultsValue::Integer(INT64_MAX)}}},
        {"floats",
         {{"tenth", DefaultsValue::Float(0.1f)}, {"whole", DefaultsValue::Float(3.0f)},
          {"big", DefaultsValue::Float(3.4e38f)}, {"small", DefaultsValue::Float(1e-7f)},
          {"negative zero", DefaultsValue::Float(-0.0f)}}},
        {"doubles",
         {{"tenth", DefaultsValue::Double(0.1)}, {"e21", DefaultsValue::Double(1e21)},
          {"e-5", DefaultsValue::Double(1.5e-5)}, {"denormal", DefaultsValue::Double(4.9e-324)},
          {"max", DefaultsValue::Double(1.7976931348623157e308)}, {"third", DefaultsValue::Double(1.0 / 3.0)}}},
        {"non-finite",
         {{"nan", DefaultsValue::Double(std::nan(""))}, {"inf", DefaultsValue::Float(static_cast<float>(inf))},
          {"-inf", DefaultsValue::Double(-inf)}}},
        {"booleans", {{"yes", DefaultsValue::Boolean(true)}, {"no", DefaultsValue::Boolean(false)}}},
        {"strings' escapes",
         {{"quote \" and \\", DefaultsValue::String("tab\t line\n cr\r bs\b ff\f")},
          {"controls", DefaultsValue::String(std::string("\x00\x01\x1f\x7f", 4))},
          {"utf-8 \xc3\xa9", DefaultsValue::String("\xe2\x82\xac \xf0\x9f\x8f\x94 / </>")},
          {"", DefaultsValue::String("")}}},
        {"data", {{"bytes", DefaultsValue::Data(std::string("\x00\xff\x10\xab", 4))}, {"none", DefaultsValue::Data("")}}},
        {"keys in byte order", {{"b", DefaultsValue::Integer(1)}, {"B", DefaultsValue::Integer(2)},
                                {"a_b", DefaultsValue::Integer(3)}, {"\xc3\xa9", DefaultsValue::Integer(4)}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostFoundation::EncodeDefaults(c.values), TreeText(c.values)) << c.what;
}

// The game saves on many of its screens' frames: once the text has its room,
// a save of changed values costs the file's system calls only.
TEST_F(PreferencesSaveTest, ASaveOfChangedValuesTakesNoHeapCall)
{
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the heap functions are the sanitizer's";
    // As the player: new and delete reach the C heap through the engine's allocators.
    GetMemoryManager().AttachThread(0);
    for (int i = 0; i < 40; ++i)
        PlayerPrefs::SetString("player " + std::to_string(i), std::string(30, 'a'));
    PlayerPrefs::SetFloat("volume", 0.5f);
    ASSERT_TRUE(PlayerPrefs::Sync());
    ASSERT_TRUE(PlayerPrefs::Sync());
    ASSERT_TRUE(PlayerPrefs::SetFloat("volume", 0.25f));

    const long calls = heapcalls::CallsDuring([] { EXPECT_TRUE(PlayerPrefs::Sync()); });
    EXPECT_EQ(calls, 0);
    Relaunch();
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("player 39"), std::string(30, 'a'));
}
} // namespace
