namespace VeltoEngine
{
    /// A field decoration: two numbers.
    public sealed class DecoratorAttribute5 : DecoratorAttribute
    {
        public readonly float min;
        public readonly float max;

        public DecoratorAttribute5(float a, float b)
        {
            min = a;
            max = b;
        }
    }
}
