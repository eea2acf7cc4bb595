/*
 * Splits a line into words by looking at the first character of each: a quote goes to ReadQuoted,
 * '#' ends the line, and the rest goes to ReadPlain. Both readers advance a shared position, and
 * the loop in TokenizeScenarioLine skips the spaces between words.
 */
#include "Host/Scenario/ScenarioTokenizer.h"

namespace HostScenario
{
namespace
{
bool IsSpace(char c)
{
    // '\r' too, so files written with CRLF line ends read the same.
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads the quoted word that starts at line[pos] == '"'; pos ends past the
// closing quote.
bool ReadQuoted(std::string_view line, size_t& pos, std::string& word, std::string& error)
{
    ++pos;
    while (pos < line.size())
    {
        char c = line[pos++];
        if (c == '"')
        {
            if (pos < line.size() && !IsSpace(line[pos]))
            {
                error = "text after a closing quote: put a space between words";
                return false;
            }
            return true;
        }
        if (c == '\\')
        {
            // A backslash as the last character has nothing to escape, so it falls out to the
            // unterminated quote error.
            if (pos >= line.size())
                break;
            char escaped = line[pos++];
            if (escaped != '"' && escaped != '\\')
            {
                error = std::string("unknown escape '\\") + escaped + "' in quoted text (only \\\" and \\\\)";
                return false;
            }
            c = escaped;
        }
        word.push_back(c);
    }
    error = "unterminated quote";
    return false;
}

bool ReadPlain(std::string_view line, size_t& pos, std::string& word, std::string& error)
{
    size_t start = pos;
    while (pos < line.size() && !IsSpace(line[pos]))
    {
        if (line[pos] == '"')
        {
            // Runs on to the next space only so that the message can show the whole word, such as
            // ab"cd.
            size_t end = pos;
            while (end < line.size() && !IsSpace(line[end]))
                ++end;
            error = "stray quote in '" + std::string(line.substr(start, end - start)) +
                    "': quote the whole word";
            return false;
        }
        ++pos;
    }
    word.assign(line.substr(start, pos - start));
    return true;
}
} // namespace

bool TokenizeScenarioLine(std::string_view line, std::vector<std::string>& words, std::string& error)
{
    words.clear();
    if (line.find('\0') != std::string_view::npos)
    {
        error = "the line holds a NUL byte";
        return false;
    }
    size_t pos = 0;
    while (true)
    {
        while (pos < line.size() && IsSpace(line[pos]))
            ++pos;
        if (pos >= line.size() || line[pos] == '#')
            return true;
        std::string word;
        bool ok = line[pos] == '"' ? ReadQuoted(line, pos, word, error) : ReadPlain(line, pos, word, error);
        if (!ok)
        {
            // Drops the words read before the failure, so a refused line never leaves a partial
            // list.
            words.clear();
            return false;
        }
        // An empty quoted word is kept as a word of its own, so "" still counts as an argument.
        words.push_back(std::move(word));
    }
}
} // namespace HostScenario
