// The procedural presets' reader on arbitrary text, over the inputs of one
// graph of every kind. Every value it reads names an input and carries its
// type's component count; the text the inputs write reads back whole.

#include "Runtime/procedural/presets/ProceduralPresets.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
std::vector<SubstanceInput> MakeInputs()
{
    std::vector<SubstanceInput> inputs;
    const char* const names[] = {"$outputsize", "$randomseed", "tint", "$time", "roughness", "type", "picture"};
    const int types[] = {kSubstanceInteger2, kSubstanceInteger1, kSubstanceFloat4, kSubstanceFloat1,
                         kSubstanceFloat1,   kSubstanceInteger3, kSubstanceImage};
    for (int i = 0; i < 7; ++i)
    {
        SubstanceInput input;
        input.name = names[i];
        input.internalType = types[i];
        input.internalIdentifier = static_cast<uint32_t>(i + 1);
        inputs.push_back(input);
    }
    return inputs;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<SubstanceInput> inputs = MakeInputs();
    std::vector<ProceduralPresetValue> values;
    if (!ParseProceduralPreset(std::string(reinterpret_cast<const char*>(data), size), inputs, values))
        return 0;
    for (const ProceduralPresetValue& value : values)
    {
        if (value.name == "$outputsize" || value.name == "picture")
            std::abort();
    }
    std::vector<SubstanceInput> changed = inputs;
    for (const ProceduralPresetValue& value : values)
        for (SubstanceInput& input : changed)
            if (input.name == value.name)
                input.value = value.value;
    std::vector<ProceduralPresetValue> again;
    if (!ParseProceduralPreset(BuildProceduralPreset(changed), inputs, again) || again.size() != 5)
        std::abort();
    return 0;
}
