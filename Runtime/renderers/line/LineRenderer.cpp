/*
 * Keeps a line's points and settings and draws them as a ribbon for the current camera. The
 * setters change the points, mark the scene dirty and keep the renderable flag in step with the
 * point count. UpdateTransformInfo later turns the points into local and world bounds, and Render
 * brings them into world space and passes them to DrawLineStrip. No vertices are stored, so a
 * changed point or width needs no rebuild step.
 */
#include "Runtime/renderers/line/LineRenderer.h"

#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/renderers/line/LineStripDrawing.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(LineRenderer, &LineRenderer::PostInitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(LineRenderer)

LineRenderer::LineRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererLine, label, mode), m_Positions(kMemRenderer)
{
    // A new line has no points yet; Reset, AwakeAfterLoad or SetVertexCount turns this on once
    // there are two.
    SetRenderable(false);
}

void LineRenderer::PostInitializeClass()
{
    // Data saved with the field called m_WorldSpace still load into m_UseWorldSpace.
    AddAllowedFieldRename("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
}

void LineRenderer::Reset()
{
    Renderer::Reset();
    m_UseWorldSpace = true;
    m_Positions.clear();
    m_Positions.push_back(Vector3f(0, 0, 0));
    m_Positions.push_back(Vector3f(0, 0, 1));
    m_Parameters.m_StartColor = m_Parameters.m_EndColor = ColorRGBA32(255, 255, 255, 255);
    SetRenderable(true);
}

void LineRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    // Loading fills m_Positions without going through SetVertexCount, so the flag is worked out
    // again from the number of points.
    SetRenderable(m_Positions.size() >= 2);
    if ((mode & kDidLoadFromDisk) == 0)
        SetDirtyInScene();
}

void LineRenderer::SetVertexCount(int count)
{
    if (count < 0)
    {
        ErrorStringObject("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!",
                          GetInstanceID());
        // A negative count carries on and empties the line, unlike one that is too large, which
        // returns before anything has changed.
        count = 0;
    }
    if (count > kMaxPoints)
    {
        ErrorStringObject(FormatString("LineRenderer.SetVertexCount: a line may have at most %d points; %d were asked "
                                       "for, and the points are left as they were.",
                                       kMaxPoints, count),
                          GetInstanceID());
        return;
    }
    SetInUpdateList(true);
    // Growing from 2 to 4 points adds two at the origin, which are part of the line until
    // SetPosition moves them.
    m_Positions.resize_initialized(static_cast<size_t>(count), Vector3f(0, 0, 0));
    SetRenderable(count >= 2);
    SetDirtyInScene();
}

void LineRenderer::SetPosition(int index, const Vector3f& position)
{
    SetInUpdateList(true);
    if (index < 0 || static_cast<size_t>(index) >= m_Positions.size())
        ErrorStringObject("LineRenderer.SetPosition index out of bounds!", GetInstanceID());
    else
        m_Positions[static_cast<size_t>(index)] = position;
    SetDirtyInScene();
}

void LineRenderer::SetUseWorldSpace(bool useWorldSpace)
{
    m_UseWorldSpace = useWorldSpace;
    SetInUpdateList(true);
    SetDirtyInScene();
}

void LineRenderer::UpdateRenderer()
{
    Renderer::UpdateRenderer();
    if (IsBoundsDirty())
        SetDirtyInScene();
}

void LineRenderer::UpdateTransformInfo()
{
    Transform& transform = GetTransformForRendering();
    RendererTransformInfo& info = GetWritableTransformInfo();
    // The matrix and the bounds have separate flags: new points alone leave the matrix as it is,
    // and a clean transform does not skip the bounds below.
    if (IsTransformDirty())
    {
        info.invScale = 1.0f;
        info.transformType = transform.GetLocalToWorldMatrixAndType(info.worldMatrix);
    }
    if (!IsBoundsDirty())
        return;
    MinMaxAABB box;
    for (const Vector3f& point : m_Positions)
        box.Encapsulate(point);
    const AABB points(box.GetCenter(), box.GetExtent());
    // The box is tight in the space the points are given in; the other one is derived from it.
    // Under a rotation the derived box can be larger than the points need: half sizes (1, 1, 0)
    // turned 45 degrees about z become about (1.41, 1.41, 0).
    if (m_UseWorldSpace)
    {
        info.worldAABB = points;
        Matrix4x4f worldToLocal;
        transform.GetWorldToLocalMatrix(worldToLocal);
        TransformAABBByMatrix(points, worldToLocal, info.localAABB);
    }
    else
    {
        info.localAABB = points;
        TransformAABBByMatrix(points, transform.GetLocalToWorldMatrix(), info.worldAABB);
    }
}

void LineRenderer::Render(int, const ChannelAssigns& channels)
{
    const int count = static_cast<int>(m_Positions.size());
    Camera* camera = GetRenderManager().GetCurrentCamera();
    // The ribbon is turned towards a particular camera, so without a current one there is nothing
    // to build.
    if (count < 2 || camera == nullptr)
        return;
    // Scratch memory comes from the thread's stack allocator.
    dynamic_array<Vector3f> points(kMemTempAlloc);
    if (m_UseWorldSpace)
    {
        points.assign(m_Positions.begin(), m_Positions.end());
    }
    else
    {
        const Transform& transform = GetTransformForRendering();
        points.reserve(m_Positions.size());
        // DrawLineStrip applies a world-to-camera matrix, so local points must be brought into
        // world space first.
        for (const Vector3f& point : m_Positions)
            points.push_back(transform.TransformPoint(point));
    }
    // No bounds are collected here, as UpdateTransformInfo already derives them from the points.
    // The parameters go by value, so the pointers set for this draw never reach m_Parameters.
    DrawLineStrip(m_Parameters, points.data(), count, *camera, channels, GetCustomProperties(), nullptr);
}
