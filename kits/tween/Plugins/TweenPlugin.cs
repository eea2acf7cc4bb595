using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using VeltoEngine;

/// A property plug-in: drives one member of a tweener's target through one
/// value type. It keeps the start and end values and their change, owns the
/// ease, and reads and writes the member: a transform's position, local
/// position, local scale, rotation and local rotation directly; on the
/// iPhone player (Twine.isIOS, as here) a property through typed delegates of
/// its get and set methods and a field by reflection; elsewhere through the
/// accessors built at run time (AccessorCache).
///
/// ReadValue and WriteValue (boxed) stay the contract every plug-in may
/// override; the library's own plug-ins also step their member through the
/// typed writers below, which box nothing on the transform and delegate roads.
public abstract class TweenPlugin
{
    protected object m_StartValue;
    protected object m_EndValue;
    protected string m_PropertyName;
    protected Type targetType;
    protected EaseFunction easeFunction;
    protected EaseEntry easeEntry;
    protected CurveEase curveEase;
    protected IMemberAccessor accessor;
    protected Transform transformTarget;
    protected PropertyInfo propertyInfo;
    protected FieldInfo fieldInfo;
    protected Tweener tweener;
    protected float m_Duration;
    bool m_Initialized;
    bool m_EaseReversed;
    protected bool isRelative;
    protected bool skipAccessor;
    protected EaseKind easeType;
    internal bool startupDone;
    bool m_SpeedDurationComputed;
    int m_AppliedLoops;
    protected bool useTransformAccessors;

    // The transform member the fast path reaches (none off it): a switch
    // over direct property calls, cheaper per step than a delegate.
    enum TransformMember
    {
        None,
        Position,
        LocalPosition,
        LocalScale,
        Rotation,
        LocalRotation,
    }

    TransformMember m_TransformMember;

    // The typed property delegates of the reflection road (a TypedMember of
    // the member's type), and whether the member is an int, which takes a
    // float plug-in's value floored.
    object m_TypedMember;
    bool m_MemberIsInt;
    // The member's set method bound to the target (an Action of the member's
    // type), made once at attach: each step then calls a closed delegate.
    object m_BoundSetter;

    protected TweenPlugin(object endValue, bool isRelative)
    {
        m_EndValue = endValue;
        this.isRelative = isRelative;
    }

    protected TweenPlugin(object endValue, EaseKind easeType, bool isRelative)
    {
        m_EndValue = endValue;
        this.isRelative = isRelative;
        this.easeType = easeType;
        easeEntry = EaseEntry.Get(easeType);
        easeFunction = easeEntry.ease;
    }

    protected TweenPlugin(object endValue, AnimationCurve easeCurve, bool isRelative)
    {
        m_EndValue = endValue;
        this.isRelative = isRelative;
        easeType = EaseKind.Curve;
        curveEase = new CurveEase(easeCurve);
        easeEntry = null;
        easeFunction = curveEase.Evaluate;
    }

    public bool initialized
    {
        get { return m_Initialized; }
    }

    public float duration
    {
        get { return m_Duration; }
    }

    public bool easeReversed
    {
        get { return m_EaseReversed; }
    }

    public string propertyName
    {
        get { return m_PropertyName; }
    }

    // ---- The virtual contract ---------------------------------------------------

    protected virtual object ReadValue()
    {
        if (useTransformAccessors)
            return IsRotation() ? (object)ReadTransformRotation() : ReadTransformVector();
        if (Twine.isIOS)
            return propertyInfo != null ? propertyInfo.GetValue(tweener.target, null) : fieldInfo.GetValue(tweener.target);
        return accessor.Get(tweener.target);
    }

    /// A float written into an int member is floored first, as float
    /// plug-ins drive integer members.
    protected virtual void WriteValue(object value)
    {
        if (useTransformAccessors)
        {
            if (IsRotation())
                WriteTransformRotation((Quaternion)value);
            else
                WriteTransformVector((Vector3)value);
            return;
        }
        if (m_MemberIsInt && value is float)
            value = Convert.ToInt32(Math.Floor((double)(float)value));
        if (Twine.isIOS)
        {
            if (propertyInfo != null)
                propertyInfo.SetValue(tweener.target, value, null);
            else
                fieldInfo.SetValue(tweener.target, value);
        }
        else
            accessor.Set(tweener.target, value);
    }

    protected abstract void ApplyIncrement(int loops);
    protected abstract void ComputeChange();
    protected abstract float DurationForSpeed(float speed);

    internal virtual void ApplyEnd()
    {
        WriteValue(m_EndValue);
    }

    internal virtual void ApplyStart()
    {
        WriteValue(startValue);
    }

    protected abstract void ApplyAt(float elapsed);

    internal virtual bool AcceptsTarget(object target)
    {
        return true;
    }

    internal virtual void Attach(Tweener tweener, string propertyName, EaseKind easeType, Type targetType,
                                 PropertyInfo property, FieldInfo field)
    {
        m_Initialized = true;
        this.tweener = tweener;
        m_PropertyName = propertyName;
        this.targetType = targetType;
        if ((this.easeType != EaseKind.Curve && easeEntry == null) || tweener.speedBased ||
            (this.easeType == EaseKind.Curve && curveEase == null))
            SetEase(easeType);
        m_Duration = tweener.duration;

        if (targetType == typeof(Transform))
        {
            transformTarget = (Transform)tweener.target;
            useTransformAccessors = true;
            switch (propertyName)
            {
                case "position":
                    m_TransformMember = TransformMember.Position;
                    break;
                case "localPosition":
                    m_TransformMember = TransformMember.LocalPosition;
                    break;
                case "localScale":
                    m_TransformMember = TransformMember.LocalScale;
                    break;
                case "rotation":
                    m_TransformMember = TransformMember.Rotation;
                    break;
                case "localRotation":
                    m_TransformMember = TransformMember.LocalRotation;
                    break;
                default:
                    transformTarget = null;
                    useTransformAccessors = false;
                    break;
            }
        }
        if (useTransformAccessors)
            return;
        Type memberType = property != null ? property.PropertyType : field != null ? field.FieldType : null;
        m_MemberIsInt = memberType == typeof(int);
        if (Twine.isIOS)
        {
            propertyInfo = property;
            fieldInfo = field;
            if (!skipAccessor && targetType != null)
                m_TypedMember = TypedMemberCache.Get(targetType, property);
            ISetterBinder binder = m_TypedMember as ISetterBinder;
            m_BoundSetter = binder != null && tweener.target != null ? binder.BindSetter(tweener.target) : null;
        }
        else if (!skipAccessor)
            accessor = AccessorCache.Get(targetType, propertyName, property, field);
    }

    public virtual int axisId
    {
        get { return -1; }
    }

    public abstract object endValue { get; set; }
    public abstract object startValue { get; set; }

    // ---- Steps the tweener asks for -----------------------------------------------

    internal void Startup()
    {
        Startup(false);
    }

    /// Takes the start value from the target and computes the change; with
    /// onlySpeedDuration only the speed-based duration, the values then put
    /// back so the full startup reads the start again.
    internal void Startup(bool onlySpeedDuration)
    {
        if (startupDone)
        {
            TweenWarning.Log(TweenUtils.ShortTypeName(GetType()) + " was started twice: the tween of " +
                             tweener.TargetText() + " starts it once");
            return;
        }
        object keptStart = null;
        object keptEnd = null;
        if (onlySpeedDuration)
        {
            if (tweener.speedBased && !m_SpeedDurationComputed)
            {
                keptStart = m_StartValue;
                keptEnd = m_EndValue;
            }
        }
        else
            startupDone = true;
        if (tweener.isFrom)
        {
            object given = m_EndValue;
            endValue = ReadValue();
            startValue = given;
        }
        else
        {
            endValue = m_EndValue;
            startValue = ReadValue();
        }
        ComputeChange();
        if (tweener.speedBased && !m_SpeedDurationComputed)
        {
            m_Duration = DurationFor(m_Duration);
            m_SpeedDurationComputed = true;
            if (onlySpeedDuration)
            {
                m_StartValue = keptStart;
                m_EndValue = keptEnd;
            }
        }
    }

    /// The duration for a speed; a speed of 0 or a change or speed that is
    /// not finite would stall the tween for good (NaN compares false with
    /// everything), so such a duration becomes 0 and the tween completes at
    /// its first step.
    float DurationFor(float speed)
    {
        float result = DurationForSpeed(speed);
        if (float.IsNaN(result) || float.IsInfinity(result))
        {
            TweenWarning.Log(TweenUtils.ShortTypeName(GetType()) + " gets no duration from the speed " + speed +
                             ": the tween of " + tweener.TargetText() + " completes at once");
            return 0;
        }
        return result;
    }

    internal void EnsureSpeedDuration()
    {
        if (!m_SpeedDurationComputed)
            Startup(true);
    }

    internal void Update(float totalElapsed)
    {
        if (tweener.loopType == LoopKind.Incremental)
        {
            int completed = tweener.completedLoops;
            if (m_AppliedLoops != completed)
            {
                if (tweener.loops != -1 && completed >= tweener.loops)
                    --completed;
                if (completed - m_AppliedLoops != 0)
                {
                    ApplyIncrement(completed - m_AppliedLoops);
                    m_AppliedLoops = completed;
                }
            }
        }
        else if (m_AppliedLoops != 0)
        {
            ApplyIncrement(-m_AppliedLoops);
            m_AppliedLoops = 0;
        }
        if (m_Duration < totalElapsed)
            totalElapsed = m_Duration;
        ApplyAt(totalElapsed);
    }

    internal void ReverseEase()
    {
        m_EaseReversed = !m_EaseReversed;
        if (easeType != EaseKind.Curve && easeEntry != null && easeEntry.inverse != null)
            easeFunction = m_EaseReversed ? easeEntry.inverse : easeEntry.ease;
    }

    internal void SetEase(EaseKind kind)
    {
        easeType = kind;
        if (kind == EaseKind.Curve)
        {
            if (tweener.easeCurve != null)
            {
                curveEase = new CurveEase(tweener.easeCurve);
                easeFunction = curveEase.Evaluate;
                return;
            }
            easeType = EaseKind.QuadraticOut;
        }
        easeEntry = EaseEntry.Get(easeType);
        easeFunction = easeEntry.ease;
        if (m_EaseReversed && easeEntry.inverse != null)
            easeFunction = easeEntry.inverse;
    }

    /// A sequence's loop may end before this tween has started: its start is
    /// read from the target at its startup, so there is nothing to shift yet
    /// (a string's start text is unset then, a path not even built).
    internal void SetIncremental(int loops)
    {
        if (!startupDone)
            return;
        ApplyIncrement(loops);
    }

    /// A new plug-in of this class with this one's end value (its start for
    /// a from-tween), ease kind and relative flag.
    internal TweenPlugin CloneBase()
    {
        object end = tweener != null && tweener.isFrom ? m_StartValue : m_EndValue;
        return Activator.CreateInstance(GetType(), end, easeType, isRelative) as TweenPlugin;
    }

    // ---- Typed member access for the library's own plug-ins ------------------------

    /// Progress or value of the ease at elapsed.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    protected float Ease(float elapsed, float start, float change)
    {
        return easeFunction(elapsed, start, change, m_Duration, tweener.easeOvershootOrAmplitude, tweener.easePeriod);
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    protected void WriteVector3(Vector3 value)
    {
        if (useTransformAccessors && !IsRotation())
            WriteTransformVector(value);
        else
            WriteTyped(value);
    }

    protected Vector3 ReadVector3()
    {
        if (useTransformAccessors && !IsRotation())
            return ReadTransformVector();
        return ReadTyped<Vector3>();
    }

    protected void WriteQuaternion(Quaternion value)
    {
        if (useTransformAccessors && IsRotation())
            WriteTransformRotation(value);
        else
            WriteTyped(value);
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    bool IsRotation()
    {
        return m_TransformMember == TransformMember.Rotation || m_TransformMember == TransformMember.LocalRotation;
    }

    Vector3 ReadTransformVector()
    {
        switch (m_TransformMember)
        {
            case TransformMember.Position: return transformTarget.position;
            case TransformMember.LocalPosition: return transformTarget.localPosition;
            default: return transformTarget.localScale;
        }
    }

    void WriteTransformVector(Vector3 value)
    {
        switch (m_TransformMember)
        {
            case TransformMember.Position: transformTarget.position = value; break;
            case TransformMember.LocalPosition: transformTarget.localPosition = value; break;
            default: transformTarget.localScale = value; break;
        }
    }

    Quaternion ReadTransformRotation()
    {
        return m_TransformMember == TransformMember.Rotation ? transformTarget.rotation : transformTarget.localRotation;
    }

    void WriteTransformRotation(Quaternion value)
    {
        if (m_TransformMember == TransformMember.Rotation)
            transformTarget.rotation = value;
        else
            transformTarget.localRotation = value;
    }

    /// A float for a float or int member (floored for an int).
    protected void WriteFloat(float value)
    {
        if (!m_MemberIsInt)
        {
            WriteTyped(value);
            return;
        }
        if (!SetTyped(Convert.ToInt32(Math.Floor((double)value))))
            WriteValue(value);
    }

    protected void WriteTyped<T>(T value)
    {
        if (!SetTyped(value))
            WriteValue(value);
    }

    // Through the bound setter, else the typed member (which raises as
    // reflection would when there is no set method); false off the typed road.
    bool SetTyped<T>(T value)
    {
        Action<T> set = m_BoundSetter as Action<T>;
        if (set != null)
        {
            set(value);
            return true;
        }
        TypedMember<T> member = m_TypedMember as TypedMember<T>;
        if (member == null)
            return false;
        member.Set(tweener.target, value);
        return true;
    }

    protected T ReadTyped<T>()
    {
        TypedMember<T> member = m_TypedMember as TypedMember<T>;
        if (member != null)
            return member.Get(tweener.target);
        return (T)ReadValue();
    }

    /// Cut toward zero, for tweeners with whole numbers.
    protected static float Whole(float value)
    {
        return (int)value;
    }
}
