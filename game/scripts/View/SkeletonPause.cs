namespace View
{
    /// Pauses or resumes a skeletal character's pose and mesh work: while
    /// paused its animation time still runs, but the skeleton is neither posed
    /// nor drawn anew. A character without a skeleton component is left alone.
    static class SkeletonPause
    {
        public static void Set(SkeletonAnimation skeleton, bool paused)
        {
            if (skeleton == null)
                return;
            skeleton.skipPoseUpdate = paused;
            skeleton.skipMeshUpdate = paused;
        }
    }
}
