namespace Scenes
{
    /// The scene loader's and coroutine host's texts.
    static class Literals
    {
        public const string LoadRefused = "SceneLoader: a load is running; refused the load of ";
        public const string NoLoader = "SceneLoader: no loader in the scene; cannot load ";
    }
}
