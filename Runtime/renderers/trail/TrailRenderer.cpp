/*
 * Turns the movement of an object into a ribbon kept in world space. A transform message only sets
 * m_Moved; UpdateRenderer later expires old points, records the new position and grows
 * m_TrailBounds, and Render replaces those bounds with the box of what it drew. m_Points and
 * m_Times are parallel lists, pushed and popped together with the newest at the front. A change of
 * the bounds reaches the scene through SetDirtyInScene and UpdateTransformInfo.
 */
#include "Runtime/renderers/trail/TrailRenderer.h"

#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/line/LineStripDrawing.h"

#include <algorithm>

IMPLEMENT_CLASS_WITH_CALLBACKS(TrailRenderer, &TrailRenderer::PostInitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)

namespace
{
// A delay below zero destroys at the next processing of delayed calls.
constexpr float kDestroyAtOnce = -100.0f;
} // namespace

TrailRenderer::TrailRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererTrail, label, mode) {}

void TrailRenderer::PostInitializeClass()
{
    RegisterMessageHandler<TrailRenderer, &TrailRenderer::OnTransformChangedMessage>(kOnTransformChanged,
                                                                                     kMessageParameterInt);
}

void TrailRenderer::Reset()
{
    Renderer::Reset();
    m_Moved = true;
    m_Points.clear();
    m_Times.clear();
    for (int i = 0; i < kLineColorKeyCount - 1; ++i)
        m_Colors.keys[i] = ColorRGBA32(255, 255, 255, 255);
    // The last key colours the oldest end, so a default trail fades out towards its tail.
    m_Colors.keys[kLineColorKeyCount - 1] = ColorRGBA32(255, 255, 255, 0);
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
}

void TrailRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    if (!m_Autodestruct)
        m_HadPoints = false;
}

void TrailRenderer::OnTransformChangedMessage(MessageData&)
{
    TransformChanged();
    m_Moved = true;
}

float TrailRenderer::HalfMaxWidth() const
{
    // The larger width serves the whole trail: widths 1 and 3 give 1.5, enough at either end.
    return std::max(m_StartWidth, m_EndWidth) * 0.5f;
}

void TrailRenderer::UpdateRenderer()
{
    Renderer::UpdateRenderer();
    const float now = static_cast<float>(GetGameClock().GetCurTime());
    // The oldest point is at the back, so the loop can stop at the first one still alive. Both
    // lists must shrink together or times would belong to the wrong points.
    while (!m_Times.empty() && now > m_Time + m_Times.back())
    {
        m_Points.pop_back();
        m_Times.pop_back();
    }
    if (m_Moved)
    {
        const Vector3f position = GetGameObject().GetTransformPtr()->GetPosition();
        // Expiry ran first, so the list may be empty, and then the position is recorded whatever
        // the distance. Otherwise the distance counts from the newest recorded point, not from the
        // last frame, so slow movement adds up until it passes the limit. Both sides are squared,
        // which spares a square root.
        if (m_Points.empty() || SqrMagnitude(m_Points.front() - position) > m_MinVertexDistance * m_MinVertexDistance)
        {
            m_Points.push_front(position);
            m_Times.push_front(now);
        }
        const float half = HalfMaxWidth();
        const Vector3f extent(half, half, half);
        // The box can only grow here, even after points have expired; Render is what shrinks it
        // again.
        m_TrailBounds.Encapsulate(MinMaxAABB(m_Points.front() - extent, m_Points.front() + extent));
        SetDirtyInScene();
    }
    // m_HadPoints remembers that there once was something to draw. Without it an autodestructing
    // object would be destroyed at its first update, when it has a single point.
    if (m_Points.size() >= 2)
        m_HadPoints = true;
    else if (m_Autodestruct && m_HadPoints && IsGameRunning())
        ScheduleDestroyObject(&GetGameObject(), kDestroyAtOnce);
    // Updates must go on while the object stands still, since points expire and the trail dies out
    // without any transform message.
    SetInUpdateList(true);
    m_Moved = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    Transform& transform = *GetGameObject().GetTransformPtr();
    RendererTransformInfo& info = GetWritableTransformInfo();
    info.transformType = transform.GetLocalToWorldMatrixAndType(info.worldMatrix);
    info.invScale = 1.0f;
    info.worldAABB = m_TrailBounds.ToAABB();
    // The trail is kept in world space: its local box ignores the scale.
    InverseTransformAABBByRotation(info.worldAABB, transform.GetPosition(), transform.GetRotation(),
                                   info.localAABB);
}

void TrailRenderer::Render(int, const ChannelAssigns& channels)
{
    const int count = static_cast<int>(m_Points.size());
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (count < 2 || camera == nullptr)
        return;
    // A copy, for two reasons: the strip is drawn from contiguous memory, which a deque does not
    // give, and the first point is overwritten below while the recorded one must stay as the
    // reference for the distance test.
    dynamic_array<Vector3f> points(kMemTempAlloc);
    points.assign(m_Points.begin(), m_Points.end());
    // The ribbon always starts at the object, wherever the last record was.
    points[0] = GetGameObject().GetTransformPtr()->GetPosition();
    LineParameters parameters;
    parameters.colorTable = m_Colors.keys;
    parameters.startWidth = m_StartWidth;
    parameters.endWidth = m_EndWidth;
    MinMaxAABB drawn;
    if (!DrawLineStrip(parameters, points.data(), count, *camera, channels, GetCustomProperties(), &drawn))
        return;
    // The drawn box surrounds the centre line, so it is widened on all axes: x from 0 to 4 with a
    // half width of 1.5 becomes -1.5 to 5.5.
    const float half = HalfMaxWidth();
    const Vector3f extent(half, half, half);
    const MinMaxAABB widened(drawn.min - extent, drawn.max + extent);
    if (widened.min != m_TrailBounds.min || widened.max != m_TrailBounds.max)
    {
        // The scene sees the exact box from the next frame on.
        m_TrailBounds = widened;
        SetDirtyInScene();
    }
}
