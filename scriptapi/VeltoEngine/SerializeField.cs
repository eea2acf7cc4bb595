using System;

namespace VeltoEngine
{
    /// Serializes a private field of a script.
    [AttributeUsage(AttributeTargets.Field, Inherited = true)]
    public sealed class SerializeField : Attribute
    {
    }
}
