#pragma once
// A first-order low-pass step for parameters set with a damp time: each
// step covers dt / (dt + damp time) of the remaining distance.

namespace sarvel
{
struct Damper
{
    float m_DampTime = 0.0f;
    float m_Value = 0.0f;

    /// Moves the value towards target over |deltaTime|; a damp time of 0 or
    /// less jumps to the target.
    Damper& Step(float target, float deltaTime);
};
} // namespace sarvel
