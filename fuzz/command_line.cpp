// The player's command line on arbitrary bytes: the input split at NUL bytes
// into arguments, recorded as the process's command line and read as the
// player's options.

#include "Classes/PlayerOptions.h"
#include "Runtime/core/utilities/CommandLine.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words = {"player"};
    std::string word;
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
        {
            words.push_back(word);
            word.clear();
        }
        else
            word += static_cast<char>(data[i]);
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& each : words)
        argv.push_back(each.c_str());
    ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    PlayerOptions options;
    std::string error;
    ReadPlayerOptions(options, error);
    IsBatchMode();
    GetCommandLineOptionValues("datafolder");
    return 0;
}
