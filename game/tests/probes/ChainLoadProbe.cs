using Scenes;
using VeltoEngine;

namespace GameProbes
{
    /// Rides on the loader's surviving object and asks for the next level
    /// the moment the one the loader brought is in, before the load's last
    /// steps have run (as a level whose objects finish their work in the
    /// frame they start does), then a third level at once, which the
    /// running loads refuse. Logs "Chain WHAT frame=N ..." lines, then
    /// "Chain done" once the asked level has loaded.
    public class ChainLoadProbe : MonoBehaviour
    {
        const string First = "Ordinary", Third = "Shop";
        bool m_Asked;

        void Log(string what, string extra)
        {
            Debug.Log("Chain " + what + " frame=" + Time.frameCount + " " + extra);
        }

        void Start()
        {
            Application.targetFrameRate = 60;
            SceneLoader.Loading.AddListener(gameObject, nameof(OnLoading));
            SceneLoader.LevelLoaded.AddListener(gameObject, nameof(OnLoaded));
            SceneLoader.LoadLevel(First);
        }

        void OnLevelWasLoaded(int level)
        {
            if (m_Asked || Application.loadedLevelName != First)
                return;
            m_Asked = true;
            Log("asked", "started=" + SceneLoader.LoadLevel(Names.Levels.Play));
            Log("third", "started=" + SceneLoader.LoadLevel(Third));
        }

        public void OnLoading(bool loading) { Log("loading", "value=" + loading); }

        public void OnLoaded(string level)
        {
            Log("loaded", "level=" + level);
            if (level == Names.Levels.Play)
                Log("done", "");
        }
    }
}
