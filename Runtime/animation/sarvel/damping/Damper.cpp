/*
 * Eases a stored value towards a target, never passing it however long the step is.
 */
#include "Runtime/animation/sarvel/damping/Damper.h"

#include <cmath>

namespace sarvel
{
Damper& Damper::Step(float target, float deltaTime)
{
    if (m_DampTime > 0.0f)
    {
        const float dt = std::fabs(deltaTime);
        // From 0 towards 10 with dt and damp time both 0.1, this gives 10 * 0.1 / 0.2 = 5.
        m_Value = m_Value + (target - m_Value) * dt / (dt + m_DampTime);
    }
    else
        m_Value = target;
    return *this;
}
} // namespace sarvel
