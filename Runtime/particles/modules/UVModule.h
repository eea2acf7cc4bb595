#pragma once
// Texture-sheet animation: each particle's position in a sheet of tilesX ×
// tilesY frames, as a fraction of the whole sheet, for the geometry to turn
// into a tile and its texture coordinates. Drawing only.

#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

enum UVAnimationType
{
    kUVAnimationWholeSheet = 0,
    kUVAnimationSingleRow = 1,
};

class UVModule : public ParticleSystemModule
{
public:
    /// Tile counts above this are cut to it, so their product fits an int.
    static constexpr int kMaxTiles = 4096;

    UVModule();

    void CheckConsistency();
    void GetNumTiles(int& tilesX, int& tilesY) const;
    void SetNumTiles(int tilesX, int tilesY)
    {
        m_TilesX = tilesX;
        m_TilesY = tilesY;
    }
    void Update(const ParticleSystemParticles& particles, float* sheetIndices, size_t fromIndex, size_t toIndex) const;
    MinMaxCurve& GetFrameOverTime() { return m_FrameOverTime; }

    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(m_FrameOverTime, "frameOverTime");
        transfer.Transfer(m_TilesX, "tilesX");
        transfer.Transfer(m_TilesY, "tilesY");
        transfer.Transfer(m_AnimationType, "animationType");
        transfer.Transfer(m_RowIndex, "rowIndex");
        transfer.Transfer(m_Cycles, "cycles");
        transfer.Transfer(m_RandomRow, "randomRow");
        transfer.Align();
    }

private:
    MinMaxCurve m_FrameOverTime;
    int m_TilesX;
    int m_TilesY;
    int m_AnimationType;
    int m_RowIndex;
    float m_Cycles;
    bool m_RandomRow;
};
