/// One eased number a caller steps itself, with no tween or engine object.
public class FloatEaser
{
    EaseFunction m_Ease;
    float m_Duration;
    float m_Value;
    float m_StartValue;
    float m_EndValue;
    EaseKind m_EaseType;
    float m_Elapsed;
    float m_Change;

    public FloatEaser(float start, float end, float duration) : this(start, end, duration, EaseKind.Linear)
    {
    }

    public FloatEaser(float start, float end, float duration, EaseKind easeKind)
    {
        m_Value = start;
        startValue = start;
        endValue = end;
        m_Duration = duration;
        easeType = easeKind;
    }

    public float startValue
    {
        get { return m_StartValue; }
        set
        {
            m_StartValue = value;
            m_Change = m_EndValue - m_StartValue;
        }
    }

    public float endValue
    {
        get { return m_EndValue; }
        set
        {
            m_EndValue = value;
            m_Change = m_EndValue - m_StartValue;
        }
    }

    public EaseKind easeType
    {
        get { return m_EaseType; }
        set
        {
            m_EaseType = value;
            m_Ease = EaseEntry.Get(value).ease;
        }
    }

    public float value
    {
        get { return m_Value; }
    }

    public float elapsed
    {
        get { return m_Elapsed; }
    }

    public float Update(float time)
    {
        return Update(time, false);
    }

    /// Moves to time (or by it, when relative), clamped to 0 … duration.
    public float Update(float time, bool relative)
    {
        m_Elapsed = relative ? m_Elapsed + time : time;
        if (m_Elapsed > m_Duration)
            m_Elapsed = m_Duration;
        else if (m_Elapsed < 0)
            m_Elapsed = 0;
        m_Value = m_Ease(m_Elapsed, m_StartValue, m_Change, m_Duration, Twine.defaultEaseOvershootOrAmplitude,
                         Twine.defaultEasePeriod);
        return m_Value;
    }
}
