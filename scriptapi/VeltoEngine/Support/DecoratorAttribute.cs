using System;

namespace VeltoEngine
{
    /// Metadata a script puts on a field; the order among several on one field.
    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public class DecoratorAttribute : Attribute
    {
        public int sortOrder { get; set; }

        public DecoratorAttribute() {}
    }
}
