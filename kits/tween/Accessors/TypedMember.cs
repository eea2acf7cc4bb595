/// A member of one value type read and written without boxing: the get and
/// set methods of a property bound once as typed delegates (TypedMemberCache).
public abstract class TypedMember<TValue>
{
    public abstract TValue Get(object target);
    public abstract void Set(object target, TValue value);
}
