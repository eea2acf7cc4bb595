namespace VeltoEngine
{
    /// A field decoration: two references.
    public sealed class DecoratorAttribute1 : DecoratorAttribute
    {
        public readonly object first;
        public readonly object second;

        public DecoratorAttribute1(object a, object b)
        {
            first = a;
            second = b;
        }
    }
}
