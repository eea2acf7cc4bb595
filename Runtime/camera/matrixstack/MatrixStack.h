#pragma once
// The matrices the immediate-mode script calls save and restore: one stack
// each for the device's view, world and projection matrix, alive for the
// whole run. A push saves its matrix below the new top, so a pop and a read
// of the top give back the last saved one. Main thread.

#include "Runtime/core/math/Matrix4x4f.h"

class GfxDevice;

class MatrixStack
{
public:
    static constexpr int kMaxDepth = 16;

    MatrixStack() { Reset(); }
    /// Depth 1 with the identity in slot 0.
    void Reset();
    /// Reported and ignored when full.
    void Push(const Matrix4x4f& matrix);
    /// Reported and ignored at depth 1.
    void Pop();
    const Matrix4x4f& GetTop() const { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kMaxDepth];
    int m_Depth = 1;
};

MatrixStack& GetViewMatrixStack();
MatrixStack& GetWorldMatrixStack();
MatrixStack& GetProjectionMatrixStack();

/// Saves the device's view, world and projection matrices on their stacks.
void PushDeviceMatrices(GfxDevice& device);
/// Pops the three stacks and gives the device their tops.
void PopDeviceMatrices(GfxDevice& device);
