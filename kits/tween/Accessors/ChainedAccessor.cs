/// A member reached through an intermediate object: inner reads that object
/// from the target, outer reads or writes the member on it.
public class ChainedAccessor : IMemberAccessor
{
    readonly IMemberAccessor outer;
    readonly IMemberAccessor inner;

    public ChainedAccessor(IMemberAccessor outer, IMemberAccessor inner)
    {
        this.outer = outer;
        this.inner = inner;
    }

    public object Get(object target)
    {
        return outer.Get(inner.Get(target));
    }

    public void Set(object target, object value)
    {
        outer.Set(inner.Get(target), value);
    }
}
