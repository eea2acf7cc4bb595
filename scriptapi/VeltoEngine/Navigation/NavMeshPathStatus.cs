namespace VeltoEngine
{
    public enum NavMeshPathStatus
    {
        /// The path reaches the target.
        PathComplete = 0,
        /// The target cannot be reached; the path ends as near it as the mesh allows.
        PathPartial = 1,
        PathInvalid = 2,
    }
}
