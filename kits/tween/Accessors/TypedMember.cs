using System;

/// A member of one value type read and written without boxing: the get and
/// set methods of a property bound once as typed delegates (TypedMemberCache).
public abstract class TypedMember<TValue> : ISetterBinder
{
    public abstract TValue Get(object target);
    public abstract void Set(object target, TValue value);

    /// An Action<TValue>: for a caller that sets one target again and again,
    /// as a delegate closed over its target is called faster than an open one.
    public abstract Delegate BindSetter(object target);
}
