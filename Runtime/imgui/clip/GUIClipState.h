#pragma once
// The stack of nested clip rectangles that GUI groups push, with the GUI
// matrix scripts set and its inverse. Every change of the top or of the
// matrix re-derives the current event's local mouse position and delta,
// whether the mouse is inside the visible area and that area in local
// coordinates; on a repaint it also loads the projection and the clip
// texture's matrix, so that what is drawn outside the area is invisible.
// Coordinates are GUI pixels, origin top left, y down; "absolute" is before
// the GUI matrix, "local" in the top clip. Main thread.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/dynamic_array.h"

struct InputEvent;

struct GUIClipRecord
{
    /// The visible area in absolute coordinates, already cut to the parent.
    Rectf absoluteRect;
    /// The rectangle as pushed, in the parent's local coordinates.
    Rectf rect;
    /// Local to absolute inside the clip, beyond absoluteRect's position.
    Vector2f scrollOffset;
    Vector2f globalScrollOffset;
    /// Subtracted from absoluteRect's position for the place on the render target.
    Vector2f renderOffset;
};

class GUIClipState
{
public:
    GUIClipState();

    /// Roots the stack at the whole plane (local equals absolute), identity matrix.
    void BeginOnGUI(InputEvent& event);
    /// Reports an unbalanced stack (not for used or ignored events), pops
    /// the root and gives the event back its absolute mouse values.
    void EndOnGUI(InputEvent& event);
    /// Empties the stack without checks (after a script's exception).
    void Clear() { m_Stack.clear(); }
    void Push(InputEvent& event, const Rectf& screenRect, Vector2f scrollOffset, const Vector2f& renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event);
    void Reapply(InputEvent& event);
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Matrix4x4f& GetInverseMatrix() const { return m_InverseMatrix; }

    Vector2f Unclip(const Vector2f& point) const;
    Vector2f Clip(const Vector2f& point) const;
    Rectf Unclip(const Rectf& rect) const;
    Rectf Clip(const Rectf& rect) const;
    Rectf GetTopRect() const;
    Rectf GetTopmostRect() const;
    size_t GetDepth() const { return m_Stack.size(); }

    Vector2f absoluteMousePosition = Vector2f(0.0f, 0.0f);
    Vector2f previousAbsoluteMousePosition = Vector2f(0.0f, 0.0f);
    Rectf visibleRect = Rectf(0, 0, 0, 0);
    bool mouseInClip = false;

private:
    void Apply(InputEvent& event);

    dynamic_array<GUIClipRecord> m_Stack;
    Matrix4x4f m_Matrix = Matrix4x4f::identity;
    Matrix4x4f m_InverseMatrix = Matrix4x4f::identity;
};

/// The matrix applied to (x, y, 0, 1) with the division by w; (0, 0) when
/// |w| is 1e-7 or less.
Vector2f TransformGUIPoint(const Matrix4x4f& matrix, const Vector2f& point);
