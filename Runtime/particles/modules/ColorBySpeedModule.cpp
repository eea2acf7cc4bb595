/*
 * Tints drawn colours by speed: RangeToUnit turns a particle's speed into a gradient parameter,
 * and MultiplyByGradient calls the lambda for each index.
 */
#include "Runtime/particles/modules/ColorBySpeedModule.h"

#include "Runtime/particles/modules/ColorModule.h"

void ColorBySpeedModule::Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t fromIndex,
                                size_t toIndex) const
{
    const RangeToUnit mapping(m_Range);
    MultiplyByGradient(m_Gradient, particles, colors, fromIndex, toIndex, kRandomColorBySpeed,
                       [&](size_t i) { return mapping.SpeedParameter(particles, i); });
}
