/*
 * Pairs each plug name with its CRC-32 name ID in one static table, where a plug's position is its
 * index. The table is filled on first use under a once flag and not written afterwards, so readers
 * need no lock. Looking up an ID goes through the same accessor, so it may be the very first call.
 */
#include "Runtime/animation/sarvel/names/GraphPlugs.h"

#include "Runtime/animation/sarvel/names/NameID.h"

#include <cstring>
#include <mutex>

namespace sarvel
{
namespace
{
// The order is the contract: inserting or moving a name shifts the indices after it, and
// GravityWeight must stay at 43. A list shorter than the count would still compile, leaving null
// entries for NameID to measure with strlen.
const char* const kPlugNames[kGraphPlugCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax",
    "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB",
    "WeightC", "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime",
    "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight",
    "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime", "DoTransition",
    "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight",
    "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT",
    "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX",
    "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT",
    "LeftFootStableQ", "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT",
    "RootStableQ", "LeftFootProjX", "RightFootProjX", "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX",
    "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY",
    "ScaleZ", "DynamicCurve",
};

GraphPlug g_Plugs[kGraphPlugCount];
std::once_flag g_PlugsBuilt;

void BuildPlugs()
{
    std::memset(g_Plugs, 0, sizeof(g_Plugs));
    for (int i = 0; i < kGraphPlugCount; ++i)
        g_Plugs[i] = GraphPlug{NameID(kPlugNames[i]), kPlugNames[i]};
}
} // namespace

const GraphPlug* GetGraphPlugTable()
{
    // Threads arriving during the build wait here until it has finished, so none sees a
    // half-filled table.
    std::call_once(g_PlugsBuilt, BuildPlugs);
    return g_Plugs;
}

// The index is not checked; it must be from 0 to 102.
uint32_t GetGraphPlugID(int index)
{
    return GetGraphPlugTable()[index].m_ID;
}
} // namespace sarvel
