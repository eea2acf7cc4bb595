/*
 * Checks how TokenizeScenarioLine splits a line into words and which lines it refuses. Each test
 * walks a table, one comparing the words of accepted lines, the other the exact error text of
 * refused ones. The checks are EXPECT, so one failing line does not hide the rest.
 */
#include "Host/Scenario/ScenarioTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace HostScenario
{
namespace
{
struct GoodLine
{
    std::string line;
    std::vector<std::string> words;
};

TEST(ScenarioTokenizer, SplitsWordsQuotesAndComments)
{
    // A # opens a comment only at the start of a word, so page#part stays whole. An empty pair of
    // quotes yields an empty word, while an empty line yields none.
    const GoodLine cases[] = {
        {"12 tap 1 2 3", {"12", "tap", "1", "2", "3"}},
        {"  \t5   activate \t ", {"5", "activate"}},
        {"", {}},
        {"# a comment line", {}},
        {"5 activate # trailing comment", {"5", "activate"}},
        {"5 activate #no space", {"5", "activate"}},
        {"5 open-url http://host/page#part", {"5", "open-url", "http://host/page#part"}},
        {"5 text \"hello world\"", {"5", "text", "hello world"}},
        {"5 text \"say \\\"hi\\\" \\\\ ok\"", {"5", "text", "say \"hi\" \\ ok"}},
        {"5 text \"\"", {"5", "text", ""}},
        {"5 text \"# kept\" # dropped", {"5", "text", "# kept"}},
        {"5 key-down \"left shift\"\tx", {"5", "key-down", "left shift", "x"}},
        {"5 activate\r", {"5", "activate"}},
    };
    for (const GoodLine& c : cases)
    {
        // Filled beforehand, so an accepted line, even an empty one, must replace old words.
        std::vector<std::string> words{"stale"};
        std::string error;
        EXPECT_TRUE(TokenizeScenarioLine(c.line, words, error)) << c.line << ": " << error;
        EXPECT_EQ(words, c.words) << c.line;
    }
}

struct BadLine
{
    std::string line;
    std::string error;
};

TEST(ScenarioTokenizer, RefusesBrokenQuotes)
{
    // The NUL case passes its length, 10, because a plain literal would end after 8 characters.
    const BadLine cases[] = {
        {"5 text \"open", "unterminated quote"},
        {"5 text \"ends in a backslash\\", "unterminated quote"},
        {"5 text \"a\\nb\"", "unknown escape '\\n' in quoted text (only \\\" and \\\\)"},
        {"5 text ab\"c\" d", "stray quote in 'ab\"c\"': quote the whole word"},
        {"5 text \"a\"b", "text after a closing quote: put a space between words"},
        {std::string("5 text a\0b", 10), "the line holds a NUL byte"},
    };
    for (const BadLine& c : cases)
    {
        std::vector<std::string> words;
        std::string error;
        EXPECT_FALSE(TokenizeScenarioLine(c.line, words, error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
        // Words read before the fault must not be left behind.
        EXPECT_TRUE(words.empty()) << c.line;
    }
}
} // namespace
} // namespace HostScenario
