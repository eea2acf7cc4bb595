// Parameter damping over dampers.json: its named cases, then its sweep
// (every damp time with every delta time, stepping toward each target in
// turn for the given number of steps). dampers: "damper" lines: case
// number, step, target, delta time, the value after the step.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/animation/sarvel/damping/Damper.h"

namespace probe
{
namespace
{
void Run(int index, float damp, float value, const std::vector<std::pair<float, float>>& steps)
{
    sarvel::Damper damper;
    damper.m_DampTime = damp;
    damper.m_Value = value;
    for (size_t s = 0; s < steps.size(); ++s)
    {
        damper.Step(steps[s].first, steps[s].second);
        std::printf("damper,%d,%zu", index, s);
        PrintFloat(steps[s].first);
        PrintFloat(steps[s].second);
        PrintFloat(damper.m_Value);
        std::printf("\n");
    }
}
} // namespace

int ProbeDampers()
{
    const nlohmann::json source = ReadJson("dampers.json");
    int index = 0;
    for (const nlohmann::json& entry : source.at("cases"))
    {
        std::vector<std::pair<float, float>> steps;
        for (const nlohmann::json& step : entry.at("steps"))
            steps.emplace_back(step.at(0).get<float>(), step.at(1).get<float>());
        Run(index++, entry.at("damp").get<float>(), entry.at("value").get<float>(), steps);
    }
    const nlohmann::json& sweep = source.at("sweep");
    const int perTarget = sweep.at("stepsPerTarget").get<int>();
    for (const nlohmann::json& damp : sweep.at("damps"))
        for (const nlohmann::json& delta : sweep.at("deltas"))
        {
            std::vector<std::pair<float, float>> steps;
            for (const nlohmann::json& target : sweep.at("targets"))
                for (int s = 0; s < perTarget; ++s)
                    steps.emplace_back(target.get<float>(), delta.get<float>());
            Run(index++, damp.get<float>(), sweep.at("value").get<float>(), steps);
        }
    return 0;
}
} // namespace probe
