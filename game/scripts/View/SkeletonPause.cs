using VeltoEngine;

namespace View
{
    /// The seam to the skeletal animation component: sets both of its pause
    /// flags (the animation part and the renderer part). Empty until the
    /// skeletal animation runtime lands (its issue fills this call), so a
    /// culled character keeps its cost meanwhile.
    static class SkeletonPause
    {
        public static void Set(GameObject character, bool paused)
        {
        }
    }
}
