using Rider;
using VeltoEngine;

namespace View
{
    /// Pauses a skeletal character that is off screen (with a view checker)
    /// or far from the rider (without one): its animation time keeps
    /// running, but no pose or mesh work is done.
    public class DistanceCuller : MonoBehaviour
    {
        /// Units from the rider beyond which a character without a view checker is culled.
        public const float FarDistance = 110f;

        public ViewChecker viewChecker;

        const string CulledLog = "DistanceCuller: {0} culled";
        const string ShownLog = "DistanceCuller: {0} shown";

        SkeletonAnimation skeletonComponent;
        bool wasCulled;

        void Awake()
        {
            skeletonComponent = GetComponent<SkeletonAnimation>();
        }

        void Update()
        {
            bool culled = viewChecker == null
                              ? Vector3.Distance(BodyMotion.BodyPosition, transform.position) >= FarDistance
                              : !viewChecker.IsVisible(transform);
            SkeletonPause.Set(skeletonComponent, culled);
            if (culled != wasCulled)
                Debug.Log(string.Format(culled ? CulledLog : ShownLog, name));
            wasCulled = culled;
        }
    }
}
