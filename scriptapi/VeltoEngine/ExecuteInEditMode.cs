using System;

namespace VeltoEngine
{
    /// Runs the script's messages in the editor too.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class ExecuteInEditMode : Attribute
    {
        public ExecuteInEditMode()
        {
        }
    }
}
