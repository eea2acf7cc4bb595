using System;
using System.Collections.Generic;
using VeltoEngine;

/// Moves a Vector3 member along a path through points, at constant speed,
/// and may turn a transform to face along the path, toward a transform or
/// toward a position. Its end value is the point array; scripts make it
/// and hand it to TweenParms.Prop.
public class Vector3PathPlugin : TweenPlugin
{
    public static readonly List<Type> memberTypes = new List<Type> {typeof(Vector3)};
    public static readonly List<Type> valueTypes = new List<Type> {typeof(Vector3[])};

    const float MinimumLookAhead = 0.0001f;
    const float MaximumLookAhead = 0.9999f;
    // A start farther than this from the first point on some axis gets a point of its own.
    const float SamePointDistance = 0.001f;
    const int TableSubdivisionsPerPoint = 16;
    // Looking past an open path's end looks at its extension.
    const float PastTheEnd = 1.000001f;

    internal PathCurve path;
    Vector3[] points;
    Transform lookTransform;
    Transform orientTransform;
    internal float pathFraction;
    bool m_HasExtraStartPoint;
    Vector3 startPosition;
    Vector3 loopOffset;
    bool closed;
    PathOrientation orientation;
    float lookAhead = MinimumLookAhead;
    AxisFlags lockPositionAxes;
    AxisFlags lockRotationAxes;
    bool partial;
    bool isLocal;
    float partialStart;
    float partialSpan = 1;
    Vector3 lookPosition;
    PathKind m_PathKind;

    public Vector3PathPlugin(Vector3[] points, PathKind pathKind) : base(points, false)
    {
        m_PathKind = pathKind;
    }

    public Vector3PathPlugin(Vector3[] points, EaseKind easeType, PathKind pathKind) : base(points, easeType, false)
    {
        m_PathKind = pathKind;
    }

    public Vector3PathPlugin(Vector3[] points, bool isRelative, PathKind pathKind) : base(points, isRelative)
    {
        m_PathKind = pathKind;
    }

    public Vector3PathPlugin(Vector3[] points, EaseKind easeType, bool isRelative, PathKind pathKind)
        : base(points, easeType, isRelative)
    {
        m_PathKind = pathKind;
    }

    public Vector3PathPlugin(Vector3[] points, AnimationCurve easeCurve, bool isRelative, PathKind pathKind)
        : base(points, easeCurve, isRelative)
    {
        m_PathKind = pathKind;
    }

    /// Read and set freely; the path is built with the kind in force when the tween starts.
    public PathKind pathKind
    {
        get { return m_PathKind; }
        set { m_PathKind = value; }
    }

    public bool hasExtraStartPoint
    {
        get { return m_HasExtraStartPoint; }
    }

    // ---- Options ----------------------------------------------------------------

    public Vector3PathPlugin SetClosed()
    {
        return SetClosed(true);
    }

    public Vector3PathPlugin SetClosed(bool closed)
    {
        this.closed = closed;
        return this;
    }

    public Vector3PathPlugin OrientAlongPath()
    {
        return OrientAlongPath(true, MinimumLookAhead, AxisFlags.None);
    }

    public Vector3PathPlugin OrientAlongPath(bool enable)
    {
        return OrientAlongPath(enable, MinimumLookAhead, AxisFlags.None);
    }

    public Vector3PathPlugin OrientAlongPath(float lookAhead)
    {
        return OrientAlongPath(true, lookAhead, AxisFlags.None);
    }

    public Vector3PathPlugin OrientAlongPath(AxisFlags lockRotationAxes)
    {
        return OrientAlongPath(true, MinimumLookAhead, lockRotationAxes);
    }

    public Vector3PathPlugin OrientAlongPath(float lookAhead, AxisFlags lockRotationAxes)
    {
        return OrientAlongPath(true, lookAhead, lockRotationAxes);
    }

    /// lookAhead is the path fraction looked ahead, held inside 0.0001 … 0.9999.
    public Vector3PathPlugin OrientAlongPath(bool enable, float lookAhead, AxisFlags lockRotationAxes)
    {
        if (enable)
            orientation = PathOrientation.AlongPath;
        this.lookAhead = lookAhead < MinimumLookAhead ? MinimumLookAhead
                         : lookAhead > MaximumLookAhead ? MaximumLookAhead
                         : lookAhead;
        this.lockRotationAxes = lockRotationAxes;
        return this;
    }

    /// A null transform changes nothing.
    public Vector3PathPlugin FaceTransform(Transform transform)
    {
        if (transform != null)
        {
            orientation = PathOrientation.TowardTransform;
            lookTransform = transform;
        }
        return this;
    }

    public Vector3PathPlugin FacePosition(Vector3 position)
    {
        orientation = PathOrientation.TowardPosition;
        lookPosition = position;
        lookTransform = null;
        return this;
    }

    /// The locked components stay at the start value's.
    public Vector3PathPlugin LockPositionAxes(AxisFlags axes)
    {
        lockPositionAxes = axes;
        return this;
    }

    // ---- What the tween asks ------------------------------------------------------

    /// The point at a time fraction, at constant speed.
    public Vector3 GetPathPoint(float fraction)
    {
        return path.GetPointAtConstantSpeed(fraction);
    }

    public float GetSegmentFraction(int fromIndex, int toIndex)
    {
        return path.GetSegmentFraction(m_PathKind, fromIndex, toIndex);
    }

    internal void SetPartialPath(float duration, EaseKind easeType, float start, float span)
    {
        partial = true;
        m_Duration = duration;
        SetEase(easeType);
        partialStart = start;
        partialSpan = span;
    }

    internal void ResetFullPath(float duration, EaseKind easeType)
    {
        partial = false;
        m_Duration = duration;
        SetEase(easeType);
        partialStart = 0;
        partialSpan = 1;
    }

    /// The first point within 0.001 of position on every axis.
    public bool FindPointIndex(Vector3 position, out int index)
    {
        for (int i = 0; i < path.points.Length; ++i)
        {
            Vector3 point = path.points[i];
            if (Math.Abs(point.x - position.x) < SamePointDistance &&
                Math.Abs(point.y - position.y) < SamePointDistance && Math.Abs(point.z - position.z) < SamePointDistance)
            {
                index = i;
                return true;
            }
        }
        index = -1;
        return false;
    }

    // ---- The plug-in contract ---------------------------------------------------------

    /// A relative from-tween is not possible: it runs absolute, with a warning.
    internal override void Attach(Tweener tweener, string propertyName, EaseKind easeType, Type targetType,
                                  System.Reflection.PropertyInfo property, System.Reflection.FieldInfo field)
    {
        if (isRelative && tweener.isFrom)
        {
            isRelative = false;
            TweenWarning.Log("(" + tweener.TargetText() + ">" + propertyName +
                             ") a from-tween along a path cannot be relative: it runs as an absolute one");
        }
        isLocal = propertyName == "localPosition";
        base.Attach(tweener, propertyName, easeType, targetType, property, field);
    }

    /// For a from-tween the given points are the start, kept reversed, and the member's value the end.
    public override object startValue
    {
        get { return m_StartValue; }
        set
        {
            if (tweener.isFrom)
            {
                m_EndValue = value;
                points = Reversed((Vector3[])value);
            }
            else
            {
                startPosition = (Vector3)value;
                m_StartValue = value;
            }
        }
    }

    public override object endValue
    {
        get { return m_EndValue; }
        set
        {
            if (tweener.isFrom)
            {
                startPosition = (Vector3)value;
                m_StartValue = value;
            }
            else
            {
                m_EndValue = value;
                points = (Vector3[])((Vector3[])value).Clone();
            }
        }
    }

    static Vector3[] Reversed(Vector3[] given)
    {
        Vector3[] reversed = (Vector3[])given.Clone();
        Array.Reverse(reversed);
        return reversed;
    }

    /// Builds the prepared array (a control point at each end, the member's
    /// start as a point of its own when away from the first point) and the
    /// path with its length tables.
    protected override void ComputeChange()
    {
        if (orientation != PathOrientation.None && orientTransform == null)
            orientTransform = tweener.target as Transform;
        int n = points.Length;
        int closing = closed ? 1 : 0;
        Vector3[] prepared;
        if (isRelative)
        {
            m_HasExtraStartPoint = false;
            Vector3 offset = points[0] - startPosition;
            prepared = new Vector3[n + 2 + closing];
            for (int i = 0; i < n; ++i)
                prepared[i + 1] = points[i] - offset;
        }
        else
        {
            Vector3 current = (Vector3)ReadValue();
            Vector3 away = current - points[0];
            m_HasExtraStartPoint = !(Math.Abs(away.x) < SamePointDistance) || !(Math.Abs(away.y) < SamePointDistance) ||
                                   !(Math.Abs(away.z) < SamePointDistance);
            if (m_HasExtraStartPoint)
            {
                prepared = new Vector3[n + 3 + closing];
                if (tweener.isFrom)
                {
                    // Before the closing copy on a closed path, so no entry is left unset.
                    prepared[prepared.Length - 2 - closing] = current;
                    for (int i = 0; i < n; ++i)
                        prepared[i + 1] = points[i];
                }
                else
                {
                    prepared[1] = current;
                    for (int i = 0; i < n; ++i)
                        prepared[i + 2] = points[i];
                }
            }
            else
            {
                prepared = new Vector3[n + 2 + closing];
                for (int i = 0; i < n; ++i)
                    prepared[i + 1] = points[i];
            }
        }
        int len = prepared.Length;
        if (closed)
        {
            prepared[len - 2] = prepared[1];
            prepared[0] = prepared[len - 3];
            prepared[len - 1] = prepared[2];
        }
        else
        {
            prepared[0] = prepared[1];
            prepared[len - 1] = prepared[len - 2] + (prepared[len - 2] - prepared[len - 3]);
        }
        if (lockPositionAxes != AxisFlags.None)
        {
            for (int i = 0; i < len; ++i)
                prepared[i] = Locked(prepared[i]);
        }
        path = new PathCurve(m_PathKind, prepared);
        path.BuildLengthTables(TableSubdivisionsPerPoint * len);
        if (!closed)
            loopOffset = path.points[len - 2] - path.points[1];
    }

    Vector3 Locked(Vector3 point)
    {
        if ((lockPositionAxes & AxisFlags.X) != 0)
            point.x = startPosition.x;
        if ((lockPositionAxes & AxisFlags.Y) != 0)
            point.y = startPosition.y;
        if ((lockPositionAxes & AxisFlags.Z) != 0)
            point.z = startPosition.z;
        return point;
    }

    protected override float DurationForSpeed(float speed)
    {
        return path.length / speed;
    }

    /// A closed path returns to its start: nothing moves.
    protected override void ApplyIncrement(int loops)
    {
        if (closed)
            return;
        Vector3 shift = loopOffset * loops;
        for (int i = 0; i < path.points.Length; ++i)
            path.points[i] += shift;
        path.gizmoDirty = true;
    }

    /// Both ends of the run, partial or whole: the point array is no value of the member.
    internal override void ApplyEnd()
    {
        ApplyAt(m_Duration);
    }

    internal override void ApplyStart()
    {
        ApplyAt(0);
    }

    protected override void ApplyAt(float elapsed)
    {
        pathFraction = Ease(elapsed, partialStart, partialSpan);
        int index;
        Vector3 position = path.GetPointAtConstantSpeed(pathFraction, out pathFraction, out index);
        WriteVector3(position);
        if (orientation == PathOrientation.None || orientTransform == null || orientTransform.Equals(null))
            return;
        Transform parent = isLocal ? orientTransform.parent : null;
        switch (orientation)
        {
            case PathOrientation.TowardPosition:
                orientTransform.LookAt(lookPosition, Vector3.up);
                break;
            case PathOrientation.TowardTransform:
                orientTransform.LookAt(lookTransform.position, Vector3.up);
                break;
            case PathOrientation.AlongPath:
                LookAlongPath(position, index, parent);
                break;
        }
    }

    void LookAlongPath(Vector3 position, int index, Transform parent)
    {
        Vector3 lookPoint;
        if (path.pathKind == PathKind.Linear && lookAhead <= MinimumLookAhead)
            lookPoint = position + (path.points[index] - path.points[index - 1]);
        else
        {
            float next = pathFraction + lookAhead;
            if (next > 1)
                next = closed ? next - 1 : PastTheEnd;
            lookPoint = path.GetPoint(next);
        }
        Vector3 up = orientTransform.up;
        bool hasParent = isLocal && parent != null;
        if (hasParent)
            lookPoint = parent.TransformPoint(lookPoint);
        if (lockRotationAxes != AxisFlags.None && orientTransform != null)
        {
            Vector3 worldUp = hasParent ? parent.up : Vector3.up;
            if ((lockRotationAxes & AxisFlags.X) != 0)
            {
                Vector3 local = orientTransform.InverseTransformPoint(lookPoint);
                local.y = 0;
                lookPoint = orientTransform.TransformPoint(local);
                up = worldUp;
            }
            if ((lockRotationAxes & AxisFlags.Y) != 0)
            {
                Vector3 local = orientTransform.InverseTransformPoint(lookPoint);
                if (local.z < 0)
                    local.z = -local.z;
                local.x = 0;
                lookPoint = orientTransform.TransformPoint(local);
            }
            if ((lockRotationAxes & AxisFlags.Z) != 0)
                up = worldUp;
        }
        orientTransform.LookAt(lookPoint, up);
    }
}
