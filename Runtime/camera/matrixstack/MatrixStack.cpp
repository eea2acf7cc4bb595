/*
 * Saves a device's view, world and projection matrices on three global stacks and loads them back.
 * The three are pushed and popped together, so their depths stay equal as long as nobody works on
 * one stack alone.
 */
#include "Runtime/camera/matrixstack/MatrixStack.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"

namespace
{
MatrixStack g_ViewStack;
MatrixStack g_WorldStack;
MatrixStack g_ProjectionStack;
} // namespace

void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Matrices[0] = Matrix4x4f::identity;
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    // The depth is one more than the number of saved matrices, so 15 fit: the fifteenth lands in
    // slot 14.
    if (m_Depth >= kMaxDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}

MatrixStack& GetViewMatrixStack()
{
    return g_ViewStack;
}

MatrixStack& GetWorldMatrixStack()
{
    return g_WorldStack;
}

MatrixStack& GetProjectionMatrixStack()
{
    return g_ProjectionStack;
}

void PushDeviceMatrices(GfxDevice& device)
{
    g_ViewStack.Push(device.GetViewMatrix());
    g_WorldStack.Push(device.GetWorldMatrix());
    g_ProjectionStack.Push(device.GetProjectionMatrix());
}

void PopDeviceMatrices(GfxDevice& device)
{
    g_WorldStack.Pop();
    g_ViewStack.Pop();
    g_ProjectionStack.Pop();
    // View before world: setting the view resets the device's world matrix.
    device.SetViewMatrix(g_ViewStack.GetTop());
    device.SetWorldMatrix(g_WorldStack.GetTop());
    device.SetProjectionMatrix(g_ProjectionStack.GetTop());
}
