using System;

namespace VeltoEngine
{
    /// Allows one component of the class per game object.
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class DisallowMultipleComponent : Attribute
    {
        public DisallowMultipleComponent()
        {
        }
    }
}
