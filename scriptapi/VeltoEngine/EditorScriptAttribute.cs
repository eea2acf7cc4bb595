using System;

namespace VeltoEngine
{
    /// Marks a script class as an editor script.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class EditorScriptAttribute : Attribute
    {
    }
}
