/*
 * Checks the map that turns property names into integer IDs and back, along with the name hash and
 * the serialized form of a name. A lookup by name enters the name when it is new: ordinary names
 * draw on a running counter, while names known to the device's tables get a tagged table index.
 * FixtureTables plays those tables and counts how often the map sets them up and cleans them up.
 * The map is process-wide state, so the fixture clears it and detaches the tables around each
 * test. The counter outlives that clean-up, which is why tests compare ordinary IDs with each
 * other.
 */
#include "Runtime/shaders/properties/BuiltinPropertyNames.h"
#include "Runtime/shaders/properties/FastPropertyName.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Tintora;

namespace
{
// A stand-in for the device's tables: two vectors (one at index 63), a matrix
// and a texture environment.
struct FixtureTables
{
    static inline int initialized = 0;
    static inline int cleaned = 0;

    // Linear search that reports the position plus base, so "_SinTime", second in kVectors with
    // base 63, gives 64. On a miss *index stays untouched, and the caller must go by the result.
    static bool Find(const char* const* names, int count, int base, const char* name, int* index)
    {
        for (int i = 0; i < count; ++i)
        {
            if (std::strcmp(names[i], name) == 0)
            {
                *index = base + i;
                return true;
            }
        }
        return false;
    }
    static constexpr const char* kVectors[] = {"_Time", "_SinTime"};
    static constexpr const char* kMatrices[] = {"velto_MatrixV"};
    static constexpr const char* kTexEnvs[] = {"white"};

    static const BuiltinPropertyNameTables& Get()
    {
        // The entries go by position: set-up, clean-up, three lookups from name to index, then
        // three from index to name, in the order vector, matrix, texture environment. The object
        // is static because the map goes on using it after Get returns.
        static const BuiltinPropertyNameTables tables = {
            [] { ++initialized; },
            [] { ++cleaned; },
            [](const char* name, int* index) { return Find(kVectors, 2, 63, name, index); },
            [](const char* name, int* index) { return Find(kMatrices, 1, 0, name, index); },
            [](const char* name, int* index) { return Find(kTexEnvs, 1, 0, name, index); },
            [](int index) -> const char* { return index >= 63 && index < 65 ? kVectors[index - 63] : nullptr; },
            [](int index) -> const char* { return index == 0 ? kMatrices[0] : nullptr; },
            [](int index) -> const char* { return index == 0 ? kTexEnvs[0] : nullptr; },
        };
        return tables;
    }
};

// Every test starts without a name map; the counter goes on from test to test,
// so IDs are compared with each other, never with fixed numbers.
class PropertyNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The map is cleaned up while its tables are still set, since clean-up calls the tables'
        // own clean-up entry.
        CleanupPropertyIDs();
        SetBuiltinPropertyNameTables(nullptr);
    }
    void TearDown() override
    {
        CleanupPropertyIDs();
        SetBuiltinPropertyNameTables(nullptr);
    }
};

TEST_F(PropertyNamesTest, OrdinaryNamesGetConsecutiveIDsInOrderOfFirstUseAndCaseCounts)
{
    const ShaderPropertyID color = GetPropertyID("_Color");
    const ShaderPropertyID mainTex = GetPropertyID("_MainTex");
    const ShaderPropertyID lower = GetPropertyID("_color");
    EXPECT_EQ(mainTex, color + 1);
    EXPECT_EQ(lower, color + 2);
    EXPECT_EQ(GetPropertyID("_Color"), color);
    EXPECT_FALSE(IsBuiltinPropertyID(color));

    EXPECT_STREQ(GetPropertyName(color), "_Color");
    EXPECT_STREQ(GetPropertyName(lower), "_color");
    EXPECT_STREQ(GetPropertyName(kNoProperty), "<noninit>");
    // One past the newest ID is the counter's next value, so no name can have it yet.
    EXPECT_STREQ(GetPropertyName(lower + 1), "<noninit>") << "an ID never handed out";
}

TEST_F(PropertyNamesTest, BuiltinNamesGetTaggedIDsAndLeaveTheCounterAlone)
{
    SetBuiltinPropertyNameTables(&FixtureTables::Get());
    // The counters are static and run on between tests, so the checks compare against a snapshot.
    const int initializedBefore = FixtureTables::initialized;
    const ShaderPropertyID before = GetPropertyID("_Before");
    EXPECT_EQ(FixtureTables::initialized, initializedBefore + 1) << "the tables are built with the map";

    struct Case
    {
        const char* name;
        UInt32 id;
    };
    // The top two bits tell the kind of table and the rest is the index in it: "_SinTime" is
    // vector 64, so its ID is 0x40000040.
    const Case cases[] = {
        {"_Time", 0x40000000u | 63},
        {"_SinTime", 0x40000000u | 64},
        {"velto_MatrixV", 0x80000000u},
        {"white", 0xC0000000u},
    };
    for (const Case& c : cases)
    {
        const ShaderPropertyID id = GetPropertyID(c.name);
        EXPECT_EQ(static_cast<UInt32>(id), c.id) << c.name;
        EXPECT_TRUE(IsBuiltinPropertyID(id)) << c.name;
        EXPECT_EQ(GetPropertyID(c.name), id) << c.name << " looked up again";
        EXPECT_STREQ(GetPropertyName(id), c.name);
    }
    // The built-in lookups in between took no number from the counter.
    EXPECT_EQ(GetPropertyID("_After"), before + 1);
    EXPECT_STREQ(GetPropertyName(static_cast<ShaderPropertyID>(0x40000000u | 5)), "<noninit>")
        << "a built-in index the tables do not know";

    const int cleanedBefore = FixtureTables::cleaned;
    CleanupPropertyIDs();
    EXPECT_EQ(FixtureTables::cleaned, cleanedBefore + 1);
}

TEST_F(PropertyNamesTest, NamesEnteredAgainAfterCleanupGetFreshIDs)
{
    const ShaderPropertyID first = GetPropertyID("_Cutoff");
    CleanupPropertyIDs();
    EXPECT_STREQ(GetPropertyName(first), "<noninit>");
    EXPECT_EQ(FindPropertyIDByNameHash(PropertyNameHash("_Cutoff")), kNoProperty) << "no map, no names";
    const ShaderPropertyID again = GetPropertyID("_Cutoff");
    // Clean-up does not reset the counter, so an ID kept from before it cannot come to mean
    // another name.
    EXPECT_GT(again, first);
    EXPECT_STREQ(GetPropertyName(again), "_Cutoff");
    CleanupPropertyIDs();
    CleanupPropertyIDs(); // a second clean-up finds nothing to do
}

// Masking to 28 bits drops the top hex digit, turning 0xCBF43926 into 0x0BF43926.
TEST_F(PropertyNamesTest, NameHashIsTheLow28BitsOfTheStandardCrc32)
{
    // The published check value of CRC-32 over "123456789" is 0xCBF43926; the
    // others were computed with Python's zlib.crc32.
    EXPECT_EQ(PropertyNameHash("123456789"), 0x0BF43926u);
    EXPECT_EQ(PropertyNameHash(""), 0u);
    EXPECT_EQ(PropertyNameHash("_MainTex"), 0x0d6a83c9u);
    EXPECT_EQ(PropertyNameHash("_Color"), 0x0daf8b71u);
}

TEST_F(PropertyNamesTest, HashLookupGivesTheLastNameInByteOrderAmongThoseSharingAHash)
{
    EXPECT_EQ(FindPropertyIDByNameHash(0x01be4023u), kNoProperty) << "no map yet";
    // Both names hash to 0x01be4023 (found with Python's zlib); entered in the
    // opposite of their byte order.
    const ShaderPropertyID later = GetPropertyID("_P4420602");
    const ShaderPropertyID earlier = GetPropertyID("_P3985819");
    ASSERT_EQ(PropertyNameHash("_P4420602"), PropertyNameHash("_P3985819"));
    EXPECT_NE(later, earlier);
    // "_P4420602" sorts after "_P3985819" because '4' is above '3' in the third byte. It was
    // entered first and has the lower ID, so neither the latest entry nor the highest ID decides.
    EXPECT_EQ(FindPropertyIDByNameHash(0x01be4023u), later);
    EXPECT_EQ(FindPropertyIDByNameHash(PropertyNameHash("_Nobody")), kNoProperty);
}

TEST_F(PropertyNamesTest, TwoThreadsEnteringTheSameNamesAgreeOnTheirIDs)
{
    constexpr int kNames = 2000;
    std::vector<ShaderPropertyID> seen[2];
    // The threads walk the names from opposite ends, so each enters names that the other meets
    // later. Each fills its own vector at the name's number, which leaves the name map as the one
    // thing shared and lets the results be compared slot by slot.
    auto enter = [](std::vector<ShaderPropertyID>& ids, bool backwards) {
        ids.resize(kNames);
        for (int i = 0; i < kNames; ++i)
        {
            const int n = backwards ? kNames - 1 - i : i;
            ids[n] = GetPropertyID("_Threaded" + std::to_string(n));
        }
    };
    std::thread main(enter, std::ref(seen[0]), false);
    std::thread loading(enter, std::ref(seen[1]), true);
    main.join();
    loading.join();

    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(std::set<ShaderPropertyID>(seen[0].begin(), seen[0].end()).size(), static_cast<size_t>(kNames))
        << "every name its own ID";
    for (int n = 0; n < kNames; ++n)
        ASSERT_EQ(GetPropertyName(seen[0][n]), "_Threaded" + std::to_string(n));
}

TEST_F(PropertyNamesTest, FastPropertyNameStoresTheNameAndReadsItBackAsTheID)
{
    using serializetest::Bytes;
    // A string field: 32-bit length, the bytes, padding to 4.
    const Bytes mainTex = {8, 0, 0, 0, '_', 'M', 'a', 'i', 'n', 'T', 'e', 'x'};
    // Five name bytes after the length need three of padding, which makes 12 in all.
    const Bytes glow = {5, 0, 0, 0, '_', 'G', 'l', 'o', 'w', 0, 0, 0};
    const Bytes empty = {0, 0, 0, 0};

    for (const Bytes& bytes : {mainTex, glow, empty})
    {
        FastPropertyName name;
        const size_t end = serializetest::ReadWith(bytes, [&](auto& transfer) { name.Transfer(transfer); });
        EXPECT_EQ(end, bytes.size());
        // The text starts after the four length bytes; the first of them is the whole length for
        // names this short.
        const std::string text(bytes.begin() + 4, bytes.begin() + 4 + bytes[0]);
        EXPECT_EQ(name.index, GetPropertyID(text)) << "'" << text << "'";
        EXPECT_FALSE(IsBuiltinPropertyID(name.index)) << "the empty name is an ordinary one too";
        EXPECT_EQ(serializetest::WriteWith([&](auto& transfer) { name.Transfer(transfer); }), bytes);
    }
    EXPECT_STREQ(FastPropertyName().GetName(), "<noninit>");
}

} // namespace
