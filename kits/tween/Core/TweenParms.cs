using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using VeltoEngine;

/// The parameters of one Tweener, built by chained setters and handed to
/// Twine.To or Twine.From. Each named property becomes a plug-in chosen by
/// the member's declared type when the tweener is made (ApplyTo). Plain
/// data: it may serve several tweens and refers to none.
public class TweenParms : TweenParmsSetters<TweenParms>
{
    public AnimationCurve easeCurve;
    public List<PropertyEntry> properties;
    public TweenCallbackSlot onPluginOverwritten = new TweenCallbackSlot();
    public bool wholeNumbers;
    public bool speedBased;
    public bool easeSet;
    public EaseKind easeType = Twine.defaultEaseType;
    public float easeOvershootOrAmplitude = Twine.defaultEaseOvershootOrAmplitude;
    public float easePeriod = Twine.defaultEasePeriod;
    public float delay;
    public bool isFrom;

    // The plug-in kinds a member's declared type picks; any other type takes the float row.
    enum MemberKind
    {
        Vector2,
        Vector3,
        Vector4,
        Quaternion,
        Color,
        Color32,
        Rect,
        String,
        Integer,
        Float,
    }

    static readonly Dictionary<Type, MemberKind> s_MemberKinds = new Dictionary<Type, MemberKind>
    {
        {typeof(Vector2), MemberKind.Vector2},
        {typeof(Vector3), MemberKind.Vector3},
        {typeof(Vector4), MemberKind.Vector4},
        {typeof(Quaternion), MemberKind.Quaternion},
        {typeof(Color), MemberKind.Color},
        {typeof(Color32), MemberKind.Color32},
        {typeof(Rect), MemberKind.Rect},
        {typeof(string), MemberKind.String},
        {typeof(int), MemberKind.Integer},
    };

    // The warnings' fixed texts: the one after the target is shared by three
    // of them, the end of the refused plug-in's by the conversion's.
    const string AfterTarget = " > property \"";
    const string Skipped = "; the property is skipped";

    /// Takes the library's current ease defaults; later changes of the
    /// defaults leave it as it is.
    public TweenParms()
    {
    }

    public bool hasProps
    {
        get { return properties != null; }
    }

    public TweenParms WholeNumbers()
    {
        wholeNumbers = true;
        return this;
    }

    public TweenParms SpeedBased()
    {
        return SpeedBased(true);
    }

    /// The tween's duration argument is then a speed, in units per second.
    public TweenParms SpeedBased(bool speedBased)
    {
        this.speedBased = speedBased;
        return this;
    }

    public TweenParms Ease(EaseKind easeType)
    {
        return Ease(easeType, Twine.defaultEaseOvershootOrAmplitude, Twine.defaultEasePeriod);
    }

    public TweenParms Ease(EaseKind easeType, float overshootOrAmplitude)
    {
        return Ease(easeType, overshootOrAmplitude, Twine.defaultEasePeriod);
    }

    public TweenParms Ease(EaseKind easeType, float overshootOrAmplitude, float period)
    {
        easeSet = true;
        this.easeType = easeType;
        easeOvershootOrAmplitude = overshootOrAmplitude;
        easePeriod = period;
        return this;
    }

    /// The curve ease; overshoot and period stay as they are.
    public TweenParms Ease(AnimationCurve curve)
    {
        easeSet = true;
        easeType = EaseKind.Curve;
        easeCurve = curve;
        return this;
    }

    public TweenParms Delay(float delay)
    {
        this.delay = delay;
        return this;
    }

    public TweenParms Pause()
    {
        return Pause(true);
    }

    public TweenParms Pause(bool pause)
    {
        isPaused = pause;
        return this;
    }

    public TweenParms ReplaceProps(string name, object endValue)
    {
        return ReplaceProps(name, endValue, false);
    }

    /// Leaves this property as the only one.
    public TweenParms ReplaceProps(string name, object endValue, bool isRelative)
    {
        properties = null;
        return Prop(name, endValue, isRelative);
    }

    /// endValue is a plain value of the member's kind, or a ready-made plug-in.
    public TweenParms Prop(string name, object endValue)
    {
        return Prop(name, endValue, false);
    }

    /// A second entry of the same name is applied too, after the first.
    public TweenParms Prop(string name, object endValue, bool isRelative)
    {
        if (properties == null)
            properties = new List<PropertyEntry>();
        properties.Add(new PropertyEntry(name, endValue, isRelative));
        return this;
    }

    public TweenParms OnPluginUpdated(TweenEventCallback callback, params object[] parameters)
    {
        SetEvent(onPluginUpdated, callback, parameters);
        return this;
    }

    public TweenParms OnPluginOverwritten(TweenCallback callback)
    {
        onPluginOverwritten.callback = callback;
        return this;
    }

    public TweenParms OnPluginOverwritten(TweenEventCallback callback, params object[] parameters)
    {
        SetEvent(onPluginOverwritten, callback, parameters);
        return this;
    }

    public TweenParms IsFrom()
    {
        isFrom = true;
        return this;
    }

    /// Initialises the tweener made for target: its settings, then one
    /// plug-in per property entry that the target can take. An entry it
    /// cannot take is reported and skipped; with none left the tweener stays
    /// empty, and Twine.To drops it.
    internal void ApplyTo(Tweener tweener, object target)
    {
        InitializeOwner(tweener);
        // A speed-based tween without an ease of its own runs linearly, this object's later ones too.
        if (speedBased && !easeSet)
            easeType = EaseKind.Linear;
        tweener.m_WholeNumbers = wholeNumbers;
        tweener.m_SpeedBased = speedBased;
        tweener.m_EaseType = easeType;
        tweener.m_EaseCurve = easeCurve;
        tweener.m_EaseOvershootOrAmplitude = easeOvershootOrAmplitude;
        tweener.m_EasePeriod = easePeriod;
        tweener.m_Delay = delay;
        tweener.delayRemaining = delay;
        tweener.m_IsFrom = isFrom;
        tweener.onPluginOverwritten.CopyFrom(onPluginOverwritten);
        tweener.plugins = new List<TweenPlugin>();

        if (properties == null)
        {
            TweenWarning.Log("No properties to tween: " + TextOf(target) + " gets an empty tween", true);
            return;
        }
        Type targetType = target == null ? null : target.GetType();
        int count = properties.Count;
        for (int i = 0; i < count && i < properties.Count; ++i)
        {
            PropertyEntry entry = properties[i];
            PropertyInfo property;
            FieldInfo field;
            TweenPlugin plugin = PluginFor(entry, target, targetType, out property, out field);
            if (plugin == null)
                continue;
            plugin.Attach(tweener, entry.name, easeType, targetType, property, field);
            tweener.plugins.Add(plugin);
        }
    }

    /// The plug-in for one entry, or null (reported) when the target cannot take it.
    static TweenPlugin PluginFor(PropertyEntry entry, object target, Type targetType, out PropertyInfo property,
                                 out FieldInfo field)
    {
        property = null;
        field = null;
        if (targetType != null)
        {
            const BindingFlags members = BindingFlags.Public | BindingFlags.Instance | BindingFlags.Static;
            property = targetType.GetProperty(entry.name, members);
            if (property == null)
                field = targetType.GetField(entry.name, members);
        }
        if (property == null && field == null)
        {
            TweenWarning.Log("Missing property or field: " + TextOf(target) + AfterTarget + entry.name +
                             "\" is not a public property or field of the target");
            return null;
        }

        TweenPlugin given = entry.endValue as TweenPlugin;
        if (given != null)
        {
            if (!given.AcceptsTarget(target))
            {
                TweenWarning.Log(TweenUtils.ShortTypeName(given.GetType()) + " is not a valid plug-in for the target " +
                                 TextOf(target) + Skipped);
                return null;
            }
            return given.initialized ? given.CloneBase() : given;
        }

        Type memberType = property != null ? property.PropertyType : field.FieldType;
        MemberKind kind;
        if (!s_MemberKinds.TryGetValue(memberType, out kind))
            kind = MemberKind.Float;
        object value = entry.endValue;
        if (kind == MemberKind.Float)
        {
            try
            {
                return new FloatPlugin(Convert.ToSingle(value, CultureInfo.InvariantCulture), entry.isRelative);
            }
            catch (Exception)
            {
                TweenWarning.Log("Conversion to a number failed: " + TextOf(target) + AfterTarget + entry.name +
                                 "\": its end value does not convert to the member's type " + memberType + Skipped);
                return null;
            }
        }
        TweenPlugin made = Build(kind, value, entry.isRelative);
        if (made == null)
            TweenWarning.Log("Value of the wrong type: " + TextOf(target) + AfterTarget + entry.name +
                             "\" takes no end value of that type" + Skipped);
        return made;
    }

    /// The row's plug-in when the value's exact type is one it accepts; a null value is not.
    static TweenPlugin Build(MemberKind kind, object value, bool isRelative)
    {
        if (value == null)
            return null;
        Type valueType = value.GetType();
        switch (kind)
        {
            case MemberKind.Vector2:
                return Vector2Plugin.valueTypes.Contains(valueType) ? new Vector2Plugin((Vector2)value, isRelative) : null;
            case MemberKind.Vector3:
                return Vector3Plugin.valueTypes.Contains(valueType) ? new Vector3Plugin((Vector3)value, isRelative) : null;
            case MemberKind.Vector4:
                return Vector4Plugin.valueTypes.Contains(valueType) ? new Vector4Plugin((Vector4)value, isRelative) : null;
            case MemberKind.Quaternion:
                if (!QuaternionPlugin.valueTypes.Contains(valueType))
                    return null;
                return value is Vector3 ? new QuaternionPlugin((Vector3)value, isRelative)
                                        : new QuaternionPlugin((Quaternion)value, isRelative);
            case MemberKind.Color:
                return ColorPlugin.valueTypes.Contains(valueType) ? new ColorPlugin((Color)value, isRelative) : null;
            case MemberKind.Color32:
                return Color32Plugin.valueTypes.Contains(valueType) ? new Color32Plugin((Color32)value, isRelative) : null;
            case MemberKind.Rect:
                return RectPlugin.valueTypes.Contains(valueType) ? new RectPlugin((Rect)value, isRelative) : null;
            case MemberKind.String:
                return StringPlugin.valueTypes.Contains(valueType) ? new StringPlugin(value.ToString(), isRelative) : null;
            case MemberKind.Integer:
                return IntegerPlugin.valueTypes.Contains(valueType) ? new IntegerPlugin((float)(int)value, isRelative) : null;
        }
        return null;
    }

    static string TextOf(object target)
    {
        return target == null ? "null" : target.ToString();
    }
}
