using System;

namespace VeltoEngine
{
    /// An image filter marked with it runs right after the opaque geometry,
    /// before the transparent objects are drawn.
    [AttributeUsage(AttributeTargets.Class | AttributeTargets.Method)]
    public sealed class ImageEffectOpaque : Attribute
    {
    }
}
