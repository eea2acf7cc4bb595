using System;

namespace VeltoEngine
{
    /// Serializes every private field of the class.
    [AttributeUsage(AttributeTargets.Class, Inherited = true)]
    public sealed class SerializePrivateVariables : Attribute
    {
    }
}
