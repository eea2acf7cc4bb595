/*
 * Passes normalised age as the gradient parameter and kRandomColor as the seed offset; the shared
 * loop in MultiplyByGradient does the rest.
 */
#include "Runtime/particles/modules/ColorModule.h"

void ColorModule::Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t fromIndex,
                         size_t toIndex) const
{
    MultiplyByGradient(m_Gradient, particles, colors, fromIndex, toIndex, kRandomColor,
                       [&](size_t i) { return particles.NormalizedAge(i); });
}
