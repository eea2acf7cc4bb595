using System;

namespace VeltoEngine
{
    /// An image filter marked with it writes a low dynamic range image, so the
    /// filters after it read one.
    [AttributeUsage(AttributeTargets.Class | AttributeTargets.Method)]
    public sealed class ImageEffectTransformsToLDR : Attribute
    {
    }
}
