/*
 * Checks how options and their values are found in an argument vector. Each test hands a static
 * array to ParseCommandLine and then asks the query functions about it. The parsed state is global
 * and replaced by the next parse, so the fixture resets it to an empty command line after each
 * test.
 */
#include "Runtime/core/utilities/CommandLine.h"

#include <gtest/gtest.h>

namespace
{
// The command line keeps the vector, so the arguments must stay alive.
const char* const kInteractive[] = {"player", "-x", "1", "2", "-y", "3", "-flag"};
const char* const kBatch[] = {"player", "-BatchMode"};
const char* const kAutomated[] = {"player", "-AUTOMATED", "-fmoddebuglevel", "3"};
const char* const kProgramNameOnly[] = {"-batchmode"};

// N is deduced from the array, so the count passed on fits the arguments.
template <size_t N>
void Parse(const char* const (&arguments)[N])
{
    ParseCommandLine(static_cast<int>(N), arguments);
}

class CommandLineTest : public ::testing::Test
{
protected:
    void TearDown() override { ParseCommandLine(0, nullptr); }
};

TEST_F(CommandLineTest, OptionsMatchWithoutCaseAndSetTheSessionFlags)
{
    Parse(kBatch);
    EXPECT_TRUE(HasCommandLineOption("batchmode"));
    EXPECT_TRUE(IsBatchMode());
    EXPECT_FALSE(IsInteractiveSession());

    // The batch flag of the parse before must be gone, as a parse sets the flags afresh.
    Parse(kAutomated);
    EXPECT_TRUE(IsAutomated());
    EXPECT_FALSE(IsBatchMode());
    EXPECT_FALSE(IsInteractiveSession());

    Parse(kInteractive);
    EXPECT_TRUE(IsInteractiveSession());
    EXPECT_FALSE(HasCommandLineOption("batchmode"));
    EXPECT_FALSE(HasCommandLineOption("fla"));  // whole names only
    EXPECT_FALSE(HasCommandLineOption("1"));    // values are not options

    // The program path is an argument like any other.
    Parse(kProgramNameOnly);
    EXPECT_FALSE(IsInteractiveSession());
    EXPECT_TRUE(HasCommandLineOption("batchmode"));
}

TEST_F(CommandLineTest, OptionValuesRunToTheNextOption)
{
    Parse(kInteractive);
    // Values are gathered up to the next option: -x yields 1 and 2 and stops at -y. An option
    // without values and an absent one both give an empty list.
    EXPECT_EQ(GetCommandLineOptionValues("x"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(GetCommandLineOptionValues("Y"), (std::vector<std::string>{"3"}));
    EXPECT_TRUE(GetCommandLineOptionValues("flag").empty());
    EXPECT_TRUE(GetCommandLineOptionValues("missing").empty());
    EXPECT_EQ(GetFirstCommandLineOptionValue("x"), "1");
    EXPECT_EQ(GetFirstCommandLineOptionValue("flag"), "");

    Parse(kAutomated);
    EXPECT_EQ(GetFirstCommandLineOptionValue("fmoddebuglevel"), "3");
}

TEST_F(CommandLineTest, NoCommandLineIsAnInteractiveSessionWithoutOptions)
{
    ParseCommandLine(0, nullptr);
    EXPECT_TRUE(IsInteractiveSession());
    EXPECT_FALSE(HasCommandLineOption("batchmode"));
    EXPECT_TRUE(GetCommandLineOptionValues("x").empty());
}

} // namespace
