namespace Scenes
{
    /// The scene loader's and coroutine host's texts.
    static class Literals
    {
        public const string LoadRefused = "SceneLoader: a load is running; refused the load of ";
        /// One line a finished load, read by the checks that follow the game's levels.
        public const string Loaded = "SceneLoader: loaded ";
        public const string NoLoader = "SceneLoader: no loader in the scene; cannot load ";
    }
}
