namespace VeltoEngine
{
    /// A field decoration: two counts, 3 and 3 unless given.
    public sealed class DecoratorAttribute7 : DecoratorAttribute
    {
        public readonly int minCount;
        public readonly int maxCount;

        public DecoratorAttribute7() : this(3, 3) {}

        public DecoratorAttribute7(int a, int b)
        {
            minCount = a;
            maxCount = b;
        }
    }
}
