using System;

namespace VeltoEngine
{
    /// The set of styles of the immediate-mode GUI.
    public sealed class GUISkin : ScriptableObject
    {
    }
}
