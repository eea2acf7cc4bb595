using System;

namespace VeltoEngine
{
    /// Keeps a serialized field out of the inspector.
    [AttributeUsage(AttributeTargets.Field, Inherited = true)]
    public sealed class HideInInspector : Attribute
    {
    }
}
