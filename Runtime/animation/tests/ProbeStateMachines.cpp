// The test controller's state machines on the timeline of its source: per
// step and state machine one line: step, machine, current state, next
// state, transition ID, in transition, current time and previous time (as
// evaluated), the memory's next-state time, transition time, blend factor,
// the two durations and the motion sets' auto weights; then one line of
// the bool parameters after the step.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/animation/sarvel/names/NameID.h"


namespace probe
{
using namespace sarvel;

namespace
{
void SetParameter(const ValueArrayConstant& constant, ValueArray& values, const std::string& name,
                  const nlohmann::json& value)
{
    const int32_t index = FindValueIndex(&constant, NameID(name.c_str()));
    if (index < 0)
        return;
    const ValueConstant& entry = constant.m_ValueArray[index];
    if (entry.m_Type == kFloatType)
        values.m_FloatValues[entry.m_Index] = value.get<float>();
    else if (entry.m_Type == kIntType)
        values.m_IntValues[entry.m_Index] = value.get<int32_t>();
    else
        values.m_BoolValues[entry.m_Index] = value.get<bool>() ? 1 : 0;
}
} // namespace

int ProbeStateMachines()
{
    const nlohmann::json source = ReadJson("controller.json");
    Image image;
    const ControllerConstant* controller = LoadValid("controller.controller", image, ValidateController);
    if (controller == nullptr)
        return 1;
    // The clip list in leaf-number order, as an animation set keeps it.
    std::vector<float> lengths;
    for (uint32_t id : sarvel_rig::LeafClipIDs(*controller))
    {
        lengths.push_back(0.0f);
        for (const auto& entry : source.at("clipLengths").items())
            if (NameID(entry.key().c_str()) == id)
                lengths.back() = entry.value().get<float>();
    }
    sarvel_rig::ControllerRig rig(controller, lengths);
    const ValueArrayConstant& constant = *controller->m_Values;
    ValueArray& values = rig.Values();
    ControllerMemory* memory = &rig.Memory();

    int step = 0;
    for (const nlohmann::json& entry : source.at("timeline"))
    {
        if (entry.contains("set"))
            for (const auto& set : entry.at("set").items())
                SetParameter(constant, values, set.key(), set.value());
        if (entry.contains("goto"))
        {
            const nlohmann::json& jump = entry.at("goto");
            const uint32_t layer = jump.at("layer").get<uint32_t>();
            GotoStateInfo& info = rig.Input().m_GotoStateInfos[layer];
            info.m_StateID = NameID(jump.at("state").get<std::string>().c_str());
            info.m_NormalizedTime = jump.at("normalizedTime").get<float>();
            info.m_TransitionDuration = jump.at("duration").get<float>();
            info.m_TransitionTime = jump.at("transitionTime").get<float>();
            memory->m_StateMachineMemory[controller->m_LayerArray[layer]->m_StateMachineIndex]->m_ActiveGotoState = true;
        }
        rig.Step(entry.at("dt").get<float>());
        for (uint32_t s = 0; s < controller->m_StateMachineCount; ++s)
        {
            const StateMachineMemory& m = *memory->m_StateMachineMemory[s];
            const StateMachineOutput& out = *rig.Workspace().m_StateMachineOutput[s];
            std::printf("sm,%d,%u,%u,%u,%u,%d", step, s, m.m_CurrentStateIndex, m.m_NextStateIndex, m.m_TransitionId,
                        m.m_InTransition ? 1 : 0);
            PrintFloat(out.m_Left.m_StateNormalizedTime);
            PrintFloat(out.m_Left.m_StatePreviousNormalizedTime);
            PrintFloat(m.m_CurrentStatePreviousTime);
            PrintFloat(m.m_NextStatePreviousTime);
            PrintFloat(m.m_TransitionTime);
            PrintFloat(out.m_BlendFactor);
            PrintFloat(m.m_CurrentStateDuration);
            PrintFloat(m.m_NextStateDuration);
            for (uint32_t k = 0; k < m.m_MotionSetCount; ++k)
                PrintFloat(m.m_MotionSetAutoWeightArray[k]);
            std::printf("\n");
        }
        std::printf("bools,%d", step);
        for (uint32_t i = 0; i < values.m_BoolCount; ++i)
            std::printf(",%u", values.m_BoolValues[i]);
        std::printf("\n");
        ++step;
    }
    return 0;
}
} // namespace probe
