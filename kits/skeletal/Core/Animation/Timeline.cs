using System.Collections.Generic;

namespace Sinew
{
    public interface Timeline
    {
        /// Poses the skeleton for time; lastTime is the exclusive lower bound
        /// for discrete keys; alpha 1 replaces, 0 keeps.
        void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha);
    }
}
