// The scenario parser on arbitrary text: tokenizing, every event's syntax,
// the refresh order and the repeat lines, with the error or the events it gives.

#include "Host/Scenario/Scenario.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostScenario::Scenario scenario;
    std::string error;
    HostScenario::ParseScenario(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scenario",
                                scenario, error);
    return 0;
}
