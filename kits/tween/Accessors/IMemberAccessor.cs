/// Reads and writes one member of script objects, boxed.
public interface IMemberAccessor
{
    object Get(object target);
    void Set(object target, object value);
}
