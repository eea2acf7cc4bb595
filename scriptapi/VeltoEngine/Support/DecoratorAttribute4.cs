namespace VeltoEngine
{
    /// A field decoration: one reference.
    public sealed class DecoratorAttribute4 : DecoratorAttribute
    {
        public readonly object value;

        public DecoratorAttribute4(object a)
        {
            value = a;
        }
    }
}
