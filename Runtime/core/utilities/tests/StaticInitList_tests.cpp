/*
 * Checks the list of init and cleanup functions that registers itself from constructors and is run
 * later in one go. The small functions append to g_Trace, so a single string shows which ran and
 * in what order. The fixture resets the shared list around each of its tests, which makes exact
 * counts possible.
 */
#include "Runtime/core/utilities/StaticInitList.h"

#include "UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string g_Trace;

void InitA() { g_Trace += "+A"; }
void InitB() { g_Trace += "+B"; }
void InitC() { g_Trace += "+C"; }
void CleanA() { g_Trace += "-A"; }
void CleanB() { g_Trace += "-B"; }
void CleanC() { g_Trace += "-C"; }
void InitLate() { g_Trace += "+late"; }

StaticInitList* g_LateRegistration;
void InitThatRegisters()
{
    g_Trace += "+R";
    // Static, so the registration stays alive after this function returns and g_LateRegistration
    // remains valid.
    static StaticInitList late(InitLate, nullptr, 0);
    g_LateRegistration = &late;
}

void StaticInit() {}
// Registered by a static constructor, the way modules do it; the count is
// read by the next static constructor in this file.
StaticInitList s_StaticRegistration(StaticInit, nullptr);
const int g_CountAtProgramLoad = StaticInitList::GetCount();

class StaticInitListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StaticInitList::ResetForTests();
        g_Trace.clear();
    }
    void TearDown() override { StaticInitList::ResetForTests(); }
};

TEST(StaticInitList, RegistersFromStaticConstructors)
{
    // Not an exact count: static constructors of other source files may have registered earlier,
    // and their order is not fixed.
    EXPECT_GE(g_CountAtProgramLoad, 1);
}

TEST_F(StaticInitListTest, InitsRunByOrderAndCleanupsInReverse)
{
    StaticInitList b(InitB, CleanB, 5);
    StaticInitList a(InitA, CleanA, -1);
    StaticInitList c(InitC, CleanC, 7);
    // Entries without functions are allowed; this one sorts between -1 and 5 and must be passed
    // over in both runs.
    StaticInitList none(nullptr, nullptr, 0);
    StaticInitList::RunInitializers();
    EXPECT_EQ(g_Trace, "+A+B+C");
    g_Trace.clear();
    StaticInitList::RunCleanups();
    EXPECT_EQ(g_Trace, "-C-B-A");
}

TEST_F(StaticInitListTest, AddReturnsTheRegistrationAndEntriesAddedDuringTheRunRunToo)
{
    StaticInitList first(nullptr, nullptr);
    StaticInitList& returned = StaticInitList::Add(first, InitThatRegisters, CleanA, 0);
    EXPECT_EQ(&returned, &first);
    StaticInitList::RunInitializers();
    EXPECT_EQ(g_Trace, "+R+late");
    ASSERT_NE(g_LateRegistration, nullptr);
    // The constructor with two null functions counts as one, Add through the same object as the
    // second, and the late registration as the third.
    EXPECT_EQ(StaticInitList::GetCount(), 3);
}

TEST_F(StaticInitListTest, RegistrationsBeyondTheTableAreDroppedAndReported)
{
    testsupport::LogCapture log;
    StaticInitList holder(InitA, nullptr);
    // Starts at 1 because holder already took a place. After the loop the table is full and extra
    // is the first one too many.
    for (int i = 1; i < StaticInitList::kCapacity; ++i)
        StaticInitList::Add(holder, InitA, nullptr, 0);
    StaticInitList extra(InitB, CleanB, 0);
    EXPECT_EQ(StaticInitList::GetCount(), StaticInitList::kCapacity);
    EXPECT_EQ(log.Count(), 0u); // not while static constructors may still run

    StaticInitList::RunInitializers();
    EXPECT_EQ(g_Trace.find("+B"), std::string::npos);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].type, kLogTypeError);
    // The report waits for RunInitializers and gives the number dropped, here just extra.
    EXPECT_TRUE(log.Contains("1 of them"));
}

} // namespace
