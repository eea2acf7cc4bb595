/*
 * Pins the order and uniqueness of the message list, and that warnings alone do not count as
 * errors.
 */
#include "Runtime/shaders/tintora/ShaderErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tintora;

namespace
{
// Puts severity, line and text into one string per record, so a single comparison checks order and
// content.
std::vector<std::string> Listed(const ShaderErrors& errors)
{
    std::vector<std::string> lines;
    for (const ShaderError& error : errors.GetErrors())
        lines.push_back((error.warning ? "w " : "e ") + std::to_string(error.line) + " " + error.message);
    return lines;
}
} // namespace

TEST(ShaderErrors, ErrorsComeFirstThenLinesThenTextsAndEqualRecordsOnce)
{
    ShaderErrors errors;
    errors.AddError("late warning", 9, true);
    errors.AddError("b", 4, false);
    errors.AddError("a", 4, false);
    errors.AddError("early", 2, false);
    // Equal to an earlier record in text, line and severity, so it is dropped; the next call
    // differs in severity and stays.
    errors.AddError("a", 4, false);
    errors.AddError("a", 4, true);
    errors.AddError("build", 0, false);

    EXPECT_EQ(Listed(errors),
              (std::vector<std::string>{"e 0 build", "e 2 early", "e 4 a", "e 4 b", "w 4 a", "w 9 late warning"}));
    EXPECT_TRUE(errors.HasErrors());
    errors.Clear();
    EXPECT_FALSE(errors.HasErrors());
}

TEST(ShaderErrors, OnlyWarningsAreNoErrors)
{
    ShaderErrors errors;
    errors.AddError("careful", 3, true);
    errors.AddError("careful too", -1, true);
    EXPECT_FALSE(errors.HasErrors());
    EXPECT_EQ(errors.GetErrors().size(), 2u);
}
