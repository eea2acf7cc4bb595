/*
 * Turns each particle's age into a position within a texture sheet, from 0 up to 1 over all
 * frames. The curve value times the cycle count is wrapped to its fraction, which then spans
 * either the whole sheet or one row of it.
 */
#include "Runtime/particles/modules/UVModule.h"

#include "Runtime/particles/curves/ParticleRandom.h"

#include <algorithm>
#include <cmath>

UVModule::UVModule()
    : ParticleSystemModule(false), m_TilesX(1), m_TilesY(1), m_AnimationType(kUVAnimationWholeSheet), m_RowIndex(0),
      m_Cycles(1.0f), m_RandomRow(true)
{
}

void UVModule::CheckConsistency()
{
    m_AnimationType = std::clamp(m_AnimationType, 0, static_cast<int>(kUVAnimationSingleRow));
    // The tile counts are clamped before the row index, whose upper bound is m_TilesY - 1 and must
    // not fall below 0.
    m_TilesX = std::clamp(m_TilesX, 1, kMaxTiles);
    m_TilesY = std::clamp(m_TilesY, 1, kMaxTiles);
    // Only whole cycles are kept: 2.7 becomes 2, and anything up to 1, or NaN, becomes 1.
    m_Cycles = m_Cycles > 1.0f ? std::trunc(m_Cycles) : 1.0f;
    m_RowIndex = std::clamp(m_RowIndex, 0, m_TilesY - 1);
    m_FrameOverTime.SetScalar(std::clamp(m_FrameOverTime.GetScalar(), 0.0f, 1.0f));
}

void UVModule::GetNumTiles(int& tilesX, int& tilesY) const
{
    // Clamped again on reading because SetNumTiles stores its arguments unchecked.
    tilesX = std::clamp(m_TilesX, 1, kMaxTiles);
    tilesY = std::clamp(m_TilesY, 1, kMaxTiles);
}

void UVModule::Update(const ParticleSystemParticles& particles, float* sheetIndices, size_t fromIndex,
                      size_t toIndex) const
{
    int tilesX, tilesY;
    GetNumTiles(tilesX, tilesY);
    const float rowShare = static_cast<float>(tilesX) * (1.0f / static_cast<float>(tilesX * tilesY));
    for (size_t i = fromIndex; i < toIndex; ++i)
    {
        const float r1 = Value01(particles.randomSeed[i] + kRandomSheetFrame);
        const float a = m_Cycles * m_FrameOverTime.Evaluate(particles.NormalizedAge(i), r1);
        // Keeps the fraction so that cycles repeat: 1.25 gives 0.25, and exactly 1 starts again at
        // 0.
        float f = a - std::floor(a);
        // A non-finite curve value would give NaN positions the geometry turns into tiles.
        if (!(f >= 0.0f && f < 1.0f))
            f = 0.0f;
        if (m_AnimationType == kUVAnimationWholeSheet)
            sheetIndices[i] = f;
        else if (m_AnimationType == kUVAnimationSingleRow)
        {
            float row;
            if (m_RandomRow)
                row = std::floor(static_cast<float>(tilesY) * Value01(particles.randomSeed[i] + kRandomSheetRow));
            else
                row = std::floor(static_cast<float>(tilesY) * (rowShare * static_cast<float>(m_RowIndex)));
            const float start = rowShare * row;
            // Interpolates from the row's start to its end. With 4 × 2 tiles, row 1 and f = 0.5,
            // rowShare is 0.5 and start is 0.5, giving 0.75, which is frame 6 of 8.
            sheetIndices[i] = start * (1.0f - f) + f * (rowShare + start);
        }
    }
}
