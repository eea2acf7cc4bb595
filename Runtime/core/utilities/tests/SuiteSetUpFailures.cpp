// Linked into every test program. When a suite's SetUpTestSuite fails,
// GoogleTest marks each of its tests skipped, and CTest, which reads
// "[  SKIPPED ]" in the output as a skip whatever the exit code, would count
// the run as passed. Each such test fails instead, naming the suite.

#include <gtest/gtest.h>

namespace
{
class SuiteSetUpFailures : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        if (suite != nullptr && suite->ad_hoc_test_result().Failed())
            ADD_FAILURE() << "the set-up of test suite " << suite->name() << " failed (see above)";
    }
};

// Before main, so programs with their own main get it too.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SuiteSetUpFailures);
    return true;
}();
} // namespace
