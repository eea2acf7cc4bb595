/*
 * Keeps the stack of nested GUI clip areas and turns mouse positions and drawing into the
 * coordinates of the top one. BeginOnGUI saves the event's mouse position and pushes a root area,
 * Push and Pop change the top, and EndOnGUI restores the event. Each change of the stack or matrix
 * in between goes through Apply, which rewrites the event's mouse position and the visible area
 * and, on repaint events, the device's projection. Scroll offsets and absolute rectangles together
 * give the shift from local to screen coordinates.
 */
#include "Runtime/imgui/clip/GUIClipState.h"

#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/imgui/clip/GUIClipTexture.h"
#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/player/input/InputEvent.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace
{
// The root spans -10000 to 30000 on both axes, far beyond a usual screen, so it does not cut
// anything visible.
constexpr float kRootOrigin = -10000.0f;
constexpr float kRootSize = 40000.0f;

// Halves round upwards, for negative values too: 2.5 gives 3 and -2.5 gives -2.
float RoundPixel(float value)
{
    return std::floor(value + 0.5f);
}

// The projection that maps the top clip's visible area, in local
// coordinates, onto its pixels of the render target.
void LoadClipProjection(const GUIClipRecord& top, const Matrix4x4f& matrix)
{
    if (!IsGfxDeviceCreated())
        return;
    const float px = RoundPixel(top.absoluteRect.x - top.renderOffset.x);
    const float py = RoundPixel(top.absoluteRect.y - top.renderOffset.y);
    const float pw = RoundPixel(std::max(0.0f, top.absoluteRect.width));
    const float ph = RoundPixel(std::max(0.0f, top.absoluteRect.height));
    float targetWidth = 0.0f, targetHeight = 0.0f;
    // An active render texture takes precedence over the screen as the source of the target size.
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        targetWidth = static_cast<float>(active->GetDataWidth());
        targetHeight = static_cast<float>(active->GetDataHeight());
    }
    else if (ScreenManager* screen = GetScreenManagerPtr())
    {
        targetWidth = static_cast<float>(screen->GetWidth());
        targetHeight = static_cast<float>(screen->GetHeight());
    }
    // The sizes are divisors just below, so an empty target leaves the projection as it was.
    if (targetWidth <= 0.0f || targetHeight <= 0.0f)
        return;
    const float kx = pw / targetWidth, ky = ph / targetHeight;
    const Vector2f q = TransformGUIPoint(matrix, Vector2f(px, py));
    Matrix4x4f placement;
    placement.SetScale(Vector3f(kx, ky, 1.0f));
    placement.SetPosition(Vector3f(q.x * kx, q.y * ky, 0.0f));
    const Matrix4x4f m = placement * matrix;

    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, static_cast<int>(targetWidth), static_cast<int>(targetHeight));
    // The visible area's top left corner in local coordinates is the negated scroll offset, here
    // taken through the GUI matrix.
    const Vector2f r = TransformGUIPoint(matrix, Vector2f(-top.scrollOffset.x, -top.scrollOffset.y));
    const float left = r.x * kx, topEdge = r.y * ky;
    const float right = left + RoundPixel(top.absoluteRect.width);
    const float bottom = topEdge + RoundPixel(top.absoluteRect.height);
    Matrix4x4f ortho;
    // The larger y is passed as the bottom, so y grows downwards as GUI coordinates do.
    ortho.SetOrtho(left, right, bottom, topEdge, -1.0f, 100.0f);
    Matrix4x4f projection = ortho * m;
    ApplyHalfTexelOffset(false, projection);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
}
} // namespace

// Transforms a point at z = 0, which is why the matrix's third column is not used, and divides by
// w for projective matrices. A w within 1e-7 of zero gives (0, 0) rather than a huge or infinite
// result.
Vector2f TransformGUIPoint(const Matrix4x4f& matrix, const Vector2f& point)
{
    const float x = matrix.Get(0, 0) * point.x + matrix.Get(0, 1) * point.y + matrix.Get(0, 3);
    const float y = matrix.Get(1, 0) * point.x + matrix.Get(1, 1) * point.y + matrix.Get(1, 3);
    const float w = matrix.Get(3, 0) * point.x + matrix.Get(3, 1) * point.y + matrix.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(x / w, y / w);
}

GUIClipState::GUIClipState() : m_Stack(kMemDynamicArray)
{
}

void GUIClipState::BeginOnGUI(InputEvent& event)
{
    absoluteMousePosition = event.mousePosition;
    // The event carries only the movement, so the earlier position is derived: at (100, 50) with a
    // delta of (5, 0) it was (95, 50).
    previousAbsoluteMousePosition = event.mousePosition - event.delta;
    m_Matrix = Matrix4x4f::identity;
    m_InverseMatrix = Matrix4x4f::identity;
    m_Stack.clear();
    GUIClipRecord root;
    root.absoluteRect = Rectf(kRootOrigin, kRootOrigin, kRootSize, kRootSize);
    root.rect = root.absoluteRect;
    // Cancels the root's own origin, so local and screen coordinates agree at the start: 100 -
    // 10000 + 10000 = 100.
    root.scrollOffset = Vector2f(-kRootOrigin, -kRootOrigin);
    root.globalScrollOffset = Vector2f(0.0f, 0.0f);
    root.renderOffset = Vector2f(0.0f, 0.0f);
    m_Stack.push_back(root);
    Apply(event);
}

void GUIClipState::EndOnGUI(InputEvent& event)
{
    // Only the root should be left at this point. Events already used or ignored are exempt from
    // the balance check.
    if (m_Stack.size() != 1 && event.type != kEventIgnore && event.type != kEventUsed)
    {
        if (m_Stack.size() < 2)
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    // Takes off a single record. Any others stay until the next BeginOnGUI clears the stack.
    if (!m_Stack.empty())
        m_Stack.pop_back();
    // Undoes what Apply did to the event, so code after this GUI pass sees screen coordinates
    // again.
    event.mousePosition = absoluteMousePosition;
    event.delta = absoluteMousePosition - previousAbsoluteMousePosition;
}

void GUIClipState::Push(InputEvent& event, const Rectf& screenRect, Vector2f scrollOffset,
                        const Vector2f& renderOffset, bool resetOffset)
{
    if (m_Stack.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    // A copy, since push_back below may move the stack's storage while pa still refers to the
    // parent's rectangle.
    const GUIClipRecord parent = m_Stack.back();
    const Rectf& pa = parent.absoluteRect;
    float x = parent.scrollOffset.x + screenRect.x + pa.x;
    float y = parent.scrollOffset.y + screenRect.y + pa.y;
    // A child that begins before its parent's edge is cut there, and the cut part moves into the
    // scroll offset so that its content stays in place. With an unscrolled parent at 0, a child at
    // -20 and 50 wide gets x = 0, a scroll of -20 and a width of 30.
    if (x < pa.x)
    {
        scrollOffset.x += x - pa.x;
        x = pa.x;
    }
    if (y < pa.y)
    {
        scrollOffset.y += y - pa.y;
        y = pa.y;
    }
    const float right = std::min(parent.scrollOffset.x + pa.x + screenRect.x + screenRect.width, pa.x + pa.width);
    const float bottom = std::min(parent.scrollOffset.y + pa.y + screenRect.y + screenRect.height, pa.y + pa.height);
    GUIClipRecord record;
    // A child wholly outside its parent gets a size of zero, never a negative one: at x = 120 in a
    // parent 100 wide, right is 100 and the width is 120 - 120.
    record.absoluteRect = Rectf(x, y, std::max(x, right) - x, std::max(y, bottom) - y);
    record.rect = screenRect;
    record.scrollOffset = scrollOffset;
    record.globalScrollOffset = scrollOffset + parent.globalScrollOffset;
    // A reset offset starts again from this clip's own corner and scroll; otherwise offsets add up
    // from the parent.
    record.renderOffset = resetOffset ? Vector2f(x + scrollOffset.x + renderOffset.x, y + scrollOffset.y + renderOffset.y)
                                      : parent.renderOffset + renderOffset;
    m_Stack.push_back(record);
    Apply(event);
}

void GUIClipState::Pop(InputEvent& event)
{
    // The root record cannot be popped here; EndOnGUI removes it.
    if (m_Stack.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event);
}

void GUIClipState::Reapply(InputEvent& event)
{
    if (!m_Stack.empty())
        Apply(event);
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    // Inverted into a local first, so that a matrix without an inverse leaves the old pair
    // untouched. The two members must match, because Clip and Apply use the inverse and Unclip the
    // matrix.
    Matrix4x4f inverse;
    if (!InvertMatrix4x4ByElimination(matrix, inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale "
                    "by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Stack.empty())
        Apply(event);
}

Vector2f GUIClipState::Unclip(const Vector2f& point) const
{
    if (m_Stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipRecord& top = m_Stack.back();
    // The matrix comes first and the shift after it. With the identity matrix, local 5 in a clip
    // at 100 scrolled by -20 is 5 - 20 + 100 = 85.
    return TransformGUIPoint(m_Matrix, point) + top.scrollOffset + top.absoluteRect.GetPosition();
}

Vector2f GUIClipState::Clip(const Vector2f& point) const
{
    if (m_Stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipRecord& top = m_Stack.back();
    return TransformGUIPoint(m_InverseMatrix, point) - top.scrollOffset - top.absoluteRect.GetPosition();
}

Rectf GUIClipState::Unclip(const Rectf& rect) const
{
    if (m_Stack.empty())
        return Rectf(0, 0, 0, 0);
    const GUIClipRecord& top = m_Stack.back();
    // Rectangles are only shifted: unlike points, they do not pass through the GUI matrix, and
    // their size is kept.
    return Rectf(rect.x + top.scrollOffset.x + top.absoluteRect.x, rect.y + top.scrollOffset.y + top.absoluteRect.y,
                 rect.width, rect.height);
}

Rectf GUIClipState::Clip(const Rectf& rect) const
{
    if (m_Stack.empty())
        return Rectf(0, 0, 0, 0);
    const GUIClipRecord& top = m_Stack.back();
    return Rectf(rect.x - top.globalScrollOffset.x - top.absoluteRect.x,
                 rect.y - top.globalScrollOffset.y - top.absoluteRect.y, rect.width, rect.height);
}

Rectf GUIClipState::GetTopRect() const
{
    // The rectangle as it was given to Push, before the parent cut it; GetTopmostRect returns the
    // cut one in absolute coordinates.
    return m_Stack.empty() ? Rectf(0, 0, 0, 0) : m_Stack.back().rect;
}

Rectf GUIClipState::GetTopmostRect() const
{
    return m_Stack.empty() ? Rectf(0, 0, 0, 0) : m_Stack.back().absoluteRect;
}

void GUIClipState::Apply(InputEvent& event)
{
    // Needs a record on the stack; the callers push one or test for one first.
    const GUIClipRecord& top = m_Stack.back();
    event.mousePosition = Clip(absoluteMousePosition);
    const Vector2f q = TransformGUIPoint(m_InverseMatrix, absoluteMousePosition);
    const Rectf& a = top.absoluteRect;
    // The clip's rectangle is stored without the GUI matrix, so the mouse is taken back through
    // the inverse before the test. The right and bottom edges are excluded, so clips side by side
    // do not both claim the mouse on their common edge.
    mouseInClip = a.x <= q.x && q.x < a.x + a.width && a.y <= q.y && q.y < a.y + a.height;
    // A scroll wheel event keeps the delta it came with; for the others it becomes the mouse
    // movement in local coordinates.
    if (event.type != kEventScrollWheel)
        event.delta = event.mousePosition - Clip(previousAbsoluteMousePosition);
    // A clip scrolled by -20 shows its content from local 20 onwards.
    visibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, a.width, a.height);
    // Only a repaint draws, so other events leave the device's projection and clip rectangle
    // alone.
    if (event.type == kEventRepaint)
    {
        LoadClipProjection(top, m_Matrix);
        SetGUIClipRect(visibleRect);
    }
}
