using System;
using System.Reflection;

/// A property's get and set methods as open delegates of the declaring
/// class: a call is a class cast and a delegate call, with nothing boxed. A
/// missing method raises as the property's reflection would.
sealed class PropertyMember<TTarget, TValue> : TypedMember<TValue> where TTarget : class
{
    readonly Func<TTarget, TValue> m_Get;
    readonly Action<TTarget, TValue> m_Set;
    readonly MethodInfo m_Setter;
    readonly string m_Name;

    public PropertyMember(PropertyInfo property)
    {
        m_Name = property.Name;
        MethodInfo getter = property.GetGetMethod();
        MethodInfo setter = property.GetSetMethod();
        if (getter != null)
            m_Get = (Func<TTarget, TValue>)Delegate.CreateDelegate(typeof(Func<TTarget, TValue>), getter);
        if (setter != null)
            m_Set = (Action<TTarget, TValue>)Delegate.CreateDelegate(typeof(Action<TTarget, TValue>), setter);
        m_Setter = setter;
    }

    public override TValue Get(object target)
    {
        if (m_Get == null)
            throw new ArgumentException("Get Method not found for '" + m_Name + "'");
        return m_Get((TTarget)target);
    }

    public override void Set(object target, TValue value)
    {
        if (m_Set == null)
            throw new ArgumentException("Set Method not found for '" + m_Name + "'");
        m_Set((TTarget)target, value);
    }

    public override Delegate BindSetter(object target)
    {
        if (m_Setter == null)
            return null;
        return Delegate.CreateDelegate(typeof(Action<TValue>), (TTarget)target, m_Setter);
    }
}
