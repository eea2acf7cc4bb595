/*
 * Checks the model table, the kept device answers, the iPhone test and the version range, along
 * with the numeric comparison that the range rests on. The table and comparison tests call plain
 * functions; the others use a shared fixture and change the host's device profile. Some set the
 * profile directly, without a relaunch, to show that a kept answer is not asked for again.
 */
#include "Host/Foundation/NumericStringCompare.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"
#include "Runtime/platform/ios/device/SystemVersion.h"
#include "Runtime/platform/ios/device/tests/PlatformServicesTestSupport.h"

#include <string>

namespace
{
using DeviceIdentificationTest = PlatformServicesFixture;

struct GenerationCase
{
    const char* model;
    int generation;
};

TEST(DeviceGeneration, ModelsMapToTheirGeneration)
{
    // Both sides of the minor-number splits appear, such as "iPad3,3" with 12 and "iPad3,4" with
    // 16. The last two cases are cut short: no comma at all, and a comma with nothing after it.
    const GenerationCase cases[] = {
        {"iPhone2,1", 3},   {"iPhone3,3", 8},   {"iPhone4,1", 11},   {"iPhone5,2", 13},  {"iPhone5,3", 17},
        {"iPhone6,2", 18},  {"iPhone7,2", 21},  {"iPhone7,1", 22},   {"iPod1,1", 4},     {"iPod4,1", 9},
        {"iPod5,1", 14},    {"iPad1,1", 7},     {"iPad2,4", 10},     {"iPad2,5", 15},    {"iPad3,3", 12},
        {"iPad3,4", 16},    {"iPad4,3", 19},    {"iPad4,4", 20},     {"iPhone1,2", 10001}, {"iPhone8,1", 10001},
        {"iPad5,3", 10002}, {"iPod7,1", 10003}, {"AppleTV2,1", 0},   {"x86_64", 0},      {"", 0},
        {"iPhone5", 10001}, {"iPad2,", 10},
    };
    for (const GenerationCase& c : cases)
        EXPECT_EQ(DeviceGenerationFromModel(c.model), c.generation) << c.model;
    // Null stays out of the table, because the loop streams the model into its failure message.
    EXPECT_EQ(DeviceGenerationFromModel(nullptr), 0);
}

TEST_F(DeviceIdentificationTest, TheDeviceAnswersAreAskedOnceAndKept)
{
    UseDevice("iPad2,5", "7.1.2", "Kitchen iPad");
    EXPECT_STREQ(GetDeviceModel(), "iPad2,5");
    EXPECT_EQ(GetDeviceGeneration(), 15);
    EXPECT_STREQ(GetSystemVersion(), "7.1.2");
    EXPECT_STREQ(GetDeviceName(), "Kitchen iPad");
    EXPECT_STREQ(GetSystemName(), "iPhone OS");
    ASSERT_NE(GetVendorIdentifier(), nullptr);
    EXPECT_STREQ(GetDeviceUniqueIdentifier(), GetVendorIdentifier());

    // Compared by address further down; a comparison of the text would also pass for a fresh copy.
    const char* model = GetDeviceModel();
    HostFoundation::DeviceProfile other = HostFoundation::GetDeviceProfile();
    other.model = "iPhone7,2";
    other.name = "Another";
    // Set straight on the host, so the answers kept above stay in place.
    HostFoundation::SetDeviceProfile(other);
    EXPECT_EQ(GetDeviceModel(), model) << "the kept text stays where it is";
    EXPECT_STREQ(GetDeviceName(), "Kitchen iPad");
    // A new derivation from "iPhone7,2" would give 21.
    EXPECT_EQ(GetDeviceGeneration(), 15);
}

TEST_F(DeviceIdentificationTest, QuestionsTheDeviceDoesNotAnswerGiveNull)
{
    HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
    profile.name.reset();
    profile.systemName.reset();
    profile.systemVersion.reset();
    profile.identifierForVendor.reset();
    HostFoundation::SetDeviceProfile(profile);
    // An answer kept before the profile was emptied would hide the missing one.
    Relaunch();

    EXPECT_EQ(GetDeviceName(), nullptr);
    EXPECT_EQ(GetSystemName(), nullptr);
    EXPECT_EQ(GetSystemVersion(), nullptr);
    EXPECT_EQ(GetVendorIdentifier(), nullptr);
    EXPECT_EQ(GetDeviceUniqueIdentifier(), nullptr);
    EXPECT_FALSE(IsSystemVersionInRange("1.0", "99.0")) << "no version is in no range";
}

TEST_F(DeviceIdentificationTest, TheIPhoneTestLooksAtTheModelOnce)
{
    const struct
    {
        const char* model;
        bool isIPhone;
    } cases[] = {{"iPhone7,2", true}, {"iPhone1,2", true}, {"iPad4,4", false}, {"iPod5,1", false}, {"iphone", false}};
    for (const auto& c : cases)
    {
        // The iPhone test is decided once, so the cases work only if UseDevice also clears the
        // kept decision.
        UseDevice(c.model);
        EXPECT_EQ(IsRunningOnIPhone(), c.isIPhone) << c.model;
    }
    UseDevice("iPad4,4");
    EXPECT_FALSE(IsRunningOnIPhone());
    // The No is already decided for the iPad; a second look at this profile would give true.
    HostFoundation::DeviceProfile phone = HostFoundation::GetDeviceProfile();
    phone.model = "iPhone7,2";
    HostFoundation::SetDeviceProfile(phone);
    EXPECT_FALSE(IsRunningOnIPhone());
}

struct CompareCase
{
    const char* a;
    const char* b;
    // The exact result -1, 0 or 1, as the test asks for equality and not just for the sign.
    int expected;
};

TEST(NumericStringCompare, NumbersCompareByValue)
{
    // Leading zeros do not count, so "007" equals "7". A text that continues a shorter one ranks
    // above it. The last pair is too large for a 64-bit integer, so it fails a comparison that
    // converts the digits to one.
    const CompareCase cases[] = {
        {"4.10", "4.2", 1}, {"4.2", "4.10", -1}, {"8.0", "8.0", 0},    {"8.0.2", "8.0", 1}, {"8.0", "8.0.2", -1},
        {"10.0", "9.3", 1}, {"007", "7", 0},     {"4.1", "4.2", -1},   {"", "", 0},         {"", "1", -1},
        {"7.1b", "7.1a", 1}, {"7.1", "7.1a", -1}, {"99999999999999999999", "100000000000000000000", -1},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(HostFoundation::CompareNumeric(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

struct RangeCase
{
    const char* version;
    const char* minimum;
    const char* bound;
    bool inRange;
};

TEST_F(DeviceIdentificationTest, TheSystemVersionRangeIncludesTheMinimumOnly)
{
    // "4.10" is in range only when read as numbers, since as text it sorts below "4.2". With
    // minimum 8.0 and bound 7.0 the range is empty, so 7.1 is outside.
    const RangeCase cases[] = {
        {"4.2", "4.2", "5.0", true},      {"4.10", "4.2", "5.0", true},  {"4.1", "4.2", "5.0", false},
        {"5.0", "4.2", "5.0", false},     {"8.0.2", "8.0", "8.1", true}, {"10.0", "9.0", "11.0", true},
        {"7.1", "8.0", "7.0", false},     {"8.1", nullptr, "9.0", false}, {"8.1", "8.0", nullptr, false},
    };
    for (const RangeCase& c : cases)
    {
        UseDevice("iPhone7,2", c.version);
        // A null limit is printed as a word, because a null character pointer must not be
        // streamed.
        EXPECT_EQ(IsSystemVersionInRange(c.minimum, c.bound), c.inRange)
            << c.version << " in [" << (c.minimum ? c.minimum : "null") << ", " << (c.bound ? c.bound : "null") << ")";
    }
}
} // namespace
