/// The kind of a terrain document value.
public enum Ridge2D_JsonType
{
    String = 0,
    Number = 1,
    /// A member array; an Object without one is JSON null.
    Object = 2,
    Array = 3,
    Boolean = 4,
}
