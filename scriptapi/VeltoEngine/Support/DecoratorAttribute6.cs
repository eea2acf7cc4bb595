namespace VeltoEngine
{
    /// A field decoration: one count, 3 unless given.
    public sealed class DecoratorAttribute6 : DecoratorAttribute
    {
        public readonly int count;

        public DecoratorAttribute6() : this(3) {}

        public DecoratorAttribute6(int n)
        {
            count = n;
        }
    }
}
