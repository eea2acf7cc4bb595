namespace Screens
{
    /// Placeholder, filled by The game III (the scene loader): loads
    /// nothing yet.
    public static class SceneLoader
    {
        public static void LoadLevel(string name)
        {
        }
    }
}
