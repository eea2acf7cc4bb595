#pragma once
// Baked lighting sampled at points of the scene: 27 spherical-harmonics
// coefficients per probe and a tetrahedral tessellation of the probe
// positions, extended to infinity past the convex hull by outer cells built
// on hull triangles and per-probe hull rays. A position gets its light by
// walking the cells to the one that holds it and blending that cell's probes.
//
// The cells' corner and neighbour indices come from the file and index the
// other arrays directly on every lookup, so they are checked once when read:
// a tessellation with one bad index is dropped whole (reported), leaving the
// probes without cells, which interpolate to no light.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"
#include "Runtime/objects/serialize/TransferBase.h"

/// Coefficients per probe: 9 for each of red, green and blue, coefficient k of
/// channel c at index 3k + c.
constexpr int kLightProbeCoefficientCount = 27;

/// One probe's baked light.
struct LightProbeCoefficients
{
    float sh[kLightProbeCoefficientCount] = {};

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[kLightProbeCoefficientCount] = {
            "sh[0]",  "sh[1]",  "sh[2]",  "sh[3]",  "sh[4]",  "sh[5]",  "sh[6]",  "sh[7]",  "sh[8]",
            "sh[9]",  "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
            "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
        for (int i = 0; i < kLightProbeCoefficientCount; ++i)
            transfer.Transfer(sh[i], kNames[i]);
    }
};

/// Three rows of four, stored by columns (element (R, C) at R + 3C); the file
/// holds them row by row as "e00" ... "e23".
struct Matrix3x4f
{
    float m_Data[12] = {};

    float& Get(int row, int column) { return m_Data[row + 3 * column]; }
    float Get(int row, int column) const { return m_Data[row + 3 * column]; }

    static const char* GetTypeString() { return "Matrix3x4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[12] = {"e00", "e01", "e02", "e03", "e10", "e11",
                                               "e12", "e13", "e20", "e21", "e22", "e23"};
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(Get(row, column), kNames[row * 4 + column]);
        }
    }
};

/// One cell of the tessellation. An inner cell (indices[3] >= 0) is a
/// tetrahedron whose matrix's 3x3 part maps (p - P3) to the first three
/// barycentric weights. An outer cell (indices[3] < 0) stands on the hull
/// triangle of corners 0-2; its matrix maps (p, 1) to the coefficients
/// (a, b, c) of the polynomial in the ray parameter t: t^3 + a t^2 + b t + c
/// when indices[3] is -1, a t^2 + b t + c for any other negative value.
struct Tetrahedron
{
    int indices[4] = {};
    /// The cell across the face opposite corner i.
    int neighbors[4] = {};
    Matrix3x4f matrix;

    bool IsOuter() const { return indices[3] < 0; }
    int CornerCount() const { return IsOuter() ? 3 : 4; }

    static const char* GetTypeString() { return "Tetrahedron"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kIndexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
        static const char* const kNeighborNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]",
                                                      "neighbors[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(indices[i], kIndexNames[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(neighbors[i], kNeighborNames[i]);
        TRANSFER(matrix);
    }
};
static_assert(sizeof(Tetrahedron) == 80, "cells are 80 bytes in memory");

class LightProbes : public NamedObject
{
    REGISTER_DERIVED_CLASS(LightProbes, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    LightProbes(MemoryLabel label, ObjectCreationMode mode);
    ~LightProbes() override;

    int GetProbeCount() const { return static_cast<int>(m_BakedPositions.size()); }
    int GetCellCount() const { return static_cast<int>(m_Tetrahedra.size()); }
    const dynamic_array<Vector3f>& GetPositions() const { return m_BakedPositions; }
    const dynamic_array<LightProbeCoefficients>& GetCoefficients() const { return m_BakedCoefficients; }
    const dynamic_array<Tetrahedron>& GetTetrahedra() const { return m_Tetrahedra; }
    const dynamic_array<Vector3f>& GetHullRays() const { return m_HullRays; }

    /// Replaces the whole set; the cells are checked as when read (a bad one
    /// drops them all, reported). For code that bakes or tests.
    void SetBakedData(const dynamic_array<Vector3f>& positions, const dynamic_array<LightProbeCoefficients>& coefficients,
                      const dynamic_array<Tetrahedron>& tetrahedra, const dynamic_array<Vector3f>& hullRays);

    /// Replaces all coefficients with count floats (27 per probe). A null
    /// source or a count other than probe count x 27 is reported and changes
    /// nothing.
    void SetCoefficients(const float* source, int count);

    /// The interpolated light at a position into coefficients[27] (zeros
    /// without cells). cellHint is where the walk starts and, on return, the
    /// cell found (-1 without cells); a hint outside the cells takes the
    /// renderer's search hint when rendererHint is given, and the cell found is
    /// stored there. weights[4] and t are those of the cell found.
    void GetInterpolatedLightProbe(const Vector3f& position, int* rendererHint, float coefficients[27], int& cellHint,
                                   float weights[4], float& t) const;

    /// Walks from cell (0 when outside the cells) towards the position; on
    /// return cell, weights and t are those of the last cell visited, which
    /// holds the position when all four weights are >= 0. steps counts the moves.
    void FindTetrahedron(const Vector3f& position, int& cell, float weights[4], float& t, int& steps) const;

    /// The position's weights in one cell. Inner cells leave t alone. The cell
    /// indices must be valid for the arrays (as every loaded cell's are).
    static void GetBarycentricCoordinates(const dynamic_array<Vector3f>& positions,
                                          const dynamic_array<Vector3f>& hullRays, const Vector3f& position,
                                          const Tetrahedron& cell, float weights[4], float& t);
    static void GetOuterCellWeights(const dynamic_array<Vector3f>& positions, const dynamic_array<Vector3f>& hullRays,
                                    const Vector3f& position, const Tetrahedron& cell, float weights[4], float& t);

    /// Empty when every cell's indices fit the arrays; otherwise what is wrong
    /// with the first bad cell.
    std::string DescribeBadTetrahedron() const;

private:
    /// Drops the cells (reported, naming this object) when they do not fit.
    void CheckTetrahedra();

    dynamic_array<Vector3f> m_BakedPositions;
    dynamic_array<LightProbeCoefficients> m_BakedCoefficients;
    dynamic_array<Tetrahedron> m_Tetrahedra;
    dynamic_array<Vector3f> m_HullRays;
};

template <class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        transfer.Transfer(m_BakedPositions, "bakedPositions", kHideInEditorMask);
        transfer.Transfer(m_BakedCoefficients, "bakedCoefficients");
        transfer.Transfer(m_Tetrahedra, "tetrahedra", kHideInEditorMask);
        transfer.Transfer(m_HullRays, "hullRays", kHideInEditorMask);
        if constexpr (TransferFunction::IsReading())
            CheckTetrahedra();
    }
}

/// The current scene's light probes: those its lightmap settings reference, or null.
LightProbes* GetLightProbes();

void RegisterClass_LightProbes();
