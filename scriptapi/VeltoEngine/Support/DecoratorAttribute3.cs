namespace VeltoEngine
{
    /// A field decoration: one number.
    public sealed class DecoratorAttribute3 : DecoratorAttribute
    {
        public readonly float value;

        public DecoratorAttribute3(float f)
        {
            value = f;
        }
    }
}
