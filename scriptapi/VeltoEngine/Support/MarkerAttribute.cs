using System;

namespace VeltoEngine
{
    /// A plain mark on a field, with nothing in it.
    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public sealed class MarkerAttribute : Attribute
    {
        public MarkerAttribute() {}
    }
}
