using System;

/// A typed member's set method bound to one target, for a caller that holds
/// the member without knowing its value type.
public interface ISetterBinder
{
    /// An Action of the member's value type closed over target; null when
    /// there is no set method.
    Delegate BindSetter(object target);
}
