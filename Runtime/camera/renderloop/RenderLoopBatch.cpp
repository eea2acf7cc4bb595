/*
 * Draws each subset as it arrives: the world matrix and transform type go to the device first,
 * since RenderSubset receives neither.
 */
#include "Runtime/camera/renderloop/RenderLoopBatch.h"

#include "Runtime/camera/scene/RendererSceneClient.h"
#include "Runtime/gfxdevice/GfxDevice.h"

void RenderLoopBatch::Add(RendererSceneClient& renderer, int subsetIndex, const ChannelAssigns& channels,
                          const Matrix4x4f& worldMatrix, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(worldMatrix, transformType);
    renderer.RenderSubset(subsetIndex, channels);
}
