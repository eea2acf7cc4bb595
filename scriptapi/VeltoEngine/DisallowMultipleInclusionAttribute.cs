using System;

namespace VeltoEngine
{
    /// Forbids a second component of the class (or a derived one) on a game object.
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class DisallowMultipleInclusionAttribute : Attribute
    {
    }
}
