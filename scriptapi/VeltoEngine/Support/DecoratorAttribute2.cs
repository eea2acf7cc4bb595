namespace VeltoEngine
{
    /// A field decoration: one reference.
    public sealed class DecoratorAttribute2 : DecoratorAttribute
    {
        public readonly object value;

        public DecoratorAttribute2(object a)
        {
            value = a;
        }
    }
}
