#pragma once
// Splits one scenario line into words. Words are separated by spaces or
// tabs; a word that starts with '"' runs to the next unescaped '"' and may
// hold spaces, with \" and \\ as its only escapes; a word that starts with
// '#' begins a comment to the end of the line (a '#' inside a word is kept,
// so URLs with fragments need no quotes).

#include <string>
#include <string_view>
#include <vector>

namespace HostScenario
{
/// False with `error` set (without file or line) when a quote is unterminated,
/// an escape is unknown, a quote sits inside a plain word, text follows a
/// closing quote without a space, or the line holds a NUL byte.
bool TokenizeScenarioLine(std::string_view line, std::vector<std::string>& words, std::string& error);
} // namespace HostScenario
