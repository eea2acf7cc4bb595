// The JSON form of property-list values: every kind survives a round trip
// with its type code, 64-bit integers keep all their bits, malformed tagged
// values are refused and deep nesting is cut, not followed.
#include "Host/UserNotifications/PropertyList.h"

#include <gtest/gtest.h>

using HostUserNotifications::PropertyListFromJSON;
using HostUserNotifications::PropertyListToJSON;
using HostUserNotifications::PropertyListValue;

TEST(PropertyListJSON, EveryKindRoundTripsWithItsTypeCode)
{
    // The values are picked to break a careless conversion: text outside ASCII, data starting with
    // a zero byte, and a 64-bit integer with more significant bits than a double's 53, which would
    // change if it passed through one.
    const PropertyListValue value = PropertyListValue::Dictionary({
        {"text", PropertyListValue::String("h\xC3\xA9llo")},
        {"data", PropertyListValue::Data(std::string("\x00\xff\x10", 3))},
        {"date", PropertyListValue::Date(123456.5)},
        {"bool", PropertyListValue::Boolean(true)},
        {"int32", PropertyListValue::Int32(-7)},
        {"int64", PropertyListValue::Int64(INT64_C(0x7123456789abcdef))},
        {"float", PropertyListValue::Float(1.5f)},
        {"double", PropertyListValue::Double(0.1)},
        {"short", PropertyListValue::IntegerNumber('s', 12)},
        {"list", PropertyListValue::Array({PropertyListValue::Int32(1), PropertyListValue()})},
    });
    PropertyListValue back;
    ASSERT_TRUE(PropertyListFromJSON(PropertyListToJSON(value), 8, back).ok);
    // The JSON object hands its keys back sorted, not in the order written above; this holds
    // because dictionary equality ignores order.
    EXPECT_EQ(back, value);
    EXPECT_EQ(back.Find("int64")->GetTypeCode(), 'q');
    EXPECT_EQ(back.Find("short")->GetTypeCode(), 's');
}

TEST(PropertyListJSON, PlainNumbersTakeThePlatformsCodes)
{
    PropertyListValue value;
    // The value of "u" is 2^64 - 1, above the signed range, so it is stored as -1 under "Q" and
    // has to be cast back to unsigned for the comparison.
    const auto json = nlohmann::json::parse(R"({"b":false,"i":-9223372036854775807,"u":18446744073709551615,"d":2.5})");
    ASSERT_TRUE(PropertyListFromJSON(json, 4, value).ok);
    EXPECT_EQ(value.Find("b")->GetTypeCode(), 'c');
    EXPECT_EQ(value.Find("i")->GetTypeCode(), 'q');
    EXPECT_EQ(value.Find("i")->GetInteger(), -INT64_C(9223372036854775807));
    EXPECT_EQ(value.Find("u")->GetTypeCode(), 'Q');
    EXPECT_EQ(static_cast<uint64_t>(value.Find("u")->GetInteger()), UINT64_MAX);
    EXPECT_EQ(value.Find("d")->GetTypeCode(), 'd');
}

TEST(PropertyListJSON, MalformedTaggedValuesAreRefused)
{
    // In turn: an odd digit count, non-hex letters, text for a number, an integer past 32 bits, a
    // two-letter code, and an error nested inside an array, which must fail the whole payload.
    for (const char* text : {R"({"$data":"abc"})", R"({"$data":"zz"})", R"({"$date":"soon"})",
                             R"({"$i":4294967296})", R"({"$n":["qq",1]})", R"({"k":[{"$f":"x"}]})"})
    {
        // Starts out as a string so that the Null check below proves the output was reset.
        PropertyListValue value = PropertyListValue::String("before");
        const auto result = PropertyListFromJSON(nlohmann::json::parse(text), 8, value);
        EXPECT_FALSE(result.ok) << text;
        EXPECT_FALSE(result.error.empty()) << text;
        EXPECT_EQ(value.GetKind(), PropertyListValue::Kind::Null) << text;
    }
}

TEST(PropertyListJSON, ContainersBeyondTheDepthAreLeftOut)
{
    // {"a":{"b":{"c":{"d":1}}, "keep":1}} with a limit of three levels.
    const auto json = nlohmann::json::parse(R"({"a":{"b":{"c":{"d":1}},"keep":1},"top":[[[]]]})");
    PropertyListValue value;
    const auto result = PropertyListFromJSON(json, 3, value);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.cutAtDepth);
    // The root is level 1, "a" 2, "b" 3 and "c" 4, so "b" stays as an empty dictionary and only
    // "c" goes.
    const PropertyListValue* b = value.Find("a")->Find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Find("c"), nullptr);
    EXPECT_NE(value.Find("a")->Find("keep"), nullptr);
    EXPECT_TRUE(value.Find("top")->GetElements()[0].GetElements().empty());

    // A very deep payload is cut without deep recursion.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "[";
    for (int i = 0; i < 100000; ++i)
        deep += "]";
    const auto deepJson = nlohmann::json::parse(deep);
    // The reader stops at level 33 and never visits the remaining levels.
    EXPECT_TRUE(PropertyListFromJSON(deepJson, 32, value).cutAtDepth);
}
