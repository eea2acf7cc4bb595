using System;

namespace VeltoEngine
{
    /// Where an object is hidden and whether it is saved; the engine keeps four bits.
    [Flags]
    public enum HideFlags
    {
        None = 0,
        HideInHierarchy = 1,
        HideInInspector = 2,
        DontSave = 4,
        NotEditable = 8,
        HideAndDontSave = 13,
    }
}
