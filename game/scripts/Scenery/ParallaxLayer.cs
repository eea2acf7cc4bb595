using System;
using VeltoEngine;

namespace Scenery
{
    /// One background layer and the share of the scroller's travel it follows.
    [Serializable]
    public class ParallaxLayer
    {
        public Component target;
        public Transform cachedTransform;
        public float factor = 1f;
    }
}
