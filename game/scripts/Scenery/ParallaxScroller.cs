using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

namespace Scenery
{
    /// Moves background layers by a share of its own travel since Start,
    /// each placed from the scroller's start position. halfVertical picks
    /// the mode that follows y at half the share. Every LogEvery frames it
    /// logs its place, so a screenshot of that frame can be read against
    /// the layers.
    public class ParallaxScroller : MonoBehaviour
    {
        const int LogEvery = 30;

        public List<ParallaxLayer> layers;
        public Vector3 startPosition;
        public Vector3 workPosition;
        public bool halfVertical;

        void Start()
        {
            startPosition = transform.position;
            if (layers == null)
                layers = new List<ParallaxLayer>();
            foreach (ParallaxLayer layer in layers)
                if (layer.target != null)
                    layer.cachedTransform = layer.target.transform;
        }

        void LateUpdate()
        {
            if (halfVertical)
                FollowHalfVertical();
            else
                FollowUniform();
            if (Time.frameCount % LogEvery == 0)
            {
                Vector3 p = transform.position;
                Debug.Log(string.Format(CultureInfo.InvariantCulture, Literals.CameraLog, p.x, p.y, Time.frameCount));
            }
        }

        public void FollowUniform()
        {
            Vector3 delta = transform.position - startPosition;
            foreach (ParallaxLayer layer in layers)
                if (layer.cachedTransform != null)
                    layer.cachedTransform.position = startPosition + delta * layer.factor;
        }

        /// A factor of 0 or below (or not a number) measures from the sum of the positions.
        public void FollowHalfVertical()
        {
            foreach (ParallaxLayer layer in layers)
            {
                Vector3 d = layer.factor > 0f ? transform.position - startPosition : transform.position + startPosition;
                if (layer.cachedTransform == null)
                    continue;
                workPosition = new Vector3(startPosition.x + d.x * layer.factor,
                                           startPosition.y + d.y * layer.factor / 2f,
                                           startPosition.z + d.z * layer.factor);
                layer.cachedTransform.position = workPosition;
            }
        }
    }
}
