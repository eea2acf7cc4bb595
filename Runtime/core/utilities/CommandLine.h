#pragma once
// The program's command line. The argument vector is kept as given, not
// copied, so it must outlive every query (main's argv does). Options are
// written with a leading "-" and matched without regard to ASCII case.

#include <string>
#include <vector>

/// Keeps the arguments and sets the batch-mode and automated flags from the
/// options "batchmode" and "automated". Main thread, at start-up.
void ParseCommandLine(int argc, const char* const* argv);

/// True when some argument after the program name is "-" + name.
bool HasCommandLineOption(const char* name);
/// True unless the program runs in batch mode or automated.
bool IsInteractiveSession();
bool IsBatchMode();
bool IsAutomated();

/// The arguments after the first "-" + name, up to the next one that begins
/// with "-". Empty when the option is absent or has no values.
std::vector<std::string> GetCommandLineOptionValues(const char* name);
/// The first of those values, or an empty string.
std::string GetFirstCommandLineOptionValue(const char* name);
