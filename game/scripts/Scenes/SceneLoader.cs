using System.Collections;
using Enums;
using Profile;
using Screens;
using Signals;
using Sound;
using VeltoEngine;

namespace Scenes
{
    /// Every level change goes through LoadLevel: it saves the profile when
    /// the play level is left, resets the time scale, announces the load on
    /// Loading, frees unused assets, loads asynchronously, picks the level's
    /// music, sends LevelLoaded and moves its own object (which survives
    /// loads). One load at a time: a load asked for while one runs is
    /// refused with a log line, since an asynchronous load cannot be stopped
    /// and two sequences would race over the signals and the music. Once the
    /// loaded level is in, its objects may ask for the next level before the
    /// sequence's last steps have run: that load is taken, and its sequence
    /// starts when the running one has ended.
    public class SceneLoader : MonoBehaviour
    {
        /// The level that the last load left; empty until the first load.
        public static string LastLevel = string.Empty;
        public static readonly Signal LevelLoaded = new Signal(typeof(string));
        public static readonly Signal Loading = new Signal(typeof(bool));
        public static SceneLoader Instance;

        /// Sequences started and not yet ended: at most a running one and
        /// the one asked for by the level it loaded.
        static int s_Sequences;
        /// The running sequence's level is in, so its objects run.
        static bool s_LevelIn;

        const float kWaitSeconds = 1f;
        const float kPlayLevelZ = -40f;
        const float kOtherLevelZ = -10f;

        void Awake()
        {
            DontDestroyOnLoad(gameObject);
            Instance = this;
        }

        /// Starts the load and returns at once; false when it was refused.
        public static bool LoadLevel(string levelName)
        {
            if (s_Sequences > 0 && !s_LevelIn)
            {
                Debug.LogWarning(Literals.LoadRefused + levelName);
                return false;
            }
            if (Instance == null)
            {
                Debug.LogError(Literals.NoLoader + levelName);
                return false;
            }
            string leaving = Application.loadedLevelName;
            // Saved as the play level is left, so a kill on the next screen
            // never loses the run.
            if (leaving == Names.Levels.Play && StateModel.HasCurrent)
                StateModel.Save();
            LastLevel = leaving;
            Time.timeScale = 1f;
            s_Sequences++;
            s_LevelIn = false;
            Instance.StartCoroutine(Instance.LoadSequence(levelName));
            return true;
        }

        public static string GetLastLevel() { return LastLevel; }

        public static bool IsLoading() { return s_Sequences > 0; }

        /// The third level has its own music, the play and start levels none
        /// (the game controller starts the world's), every other level music 4.
        public static void PlayLevelMusic(string levelName)
        {
            if (levelName == Names.Levels.Shop)
                SoundManager.PlayMusic(MusicKind.Shop, false);
            else if (levelName == Names.Levels.Play || levelName == Names.Levels.Start)
                SoundManager.StopMusic();
            else
                SoundManager.PlayMusic(MusicKind.Screens, false);
        }

        /// Sent by the engine to every active object once a level is in,
        /// before the level's own objects start.
        void OnLevelWasLoaded(int level)
        {
            if (s_Sequences > 0)
                s_LevelIn = true;
        }

        IEnumerator LoadSequence(string levelName)
        {
            try
            {
                // A load asked for by the level just loaded waits for that
                // level's sequence to send its end first.
                while (s_Sequences > 1)
                    yield return null;
                Loading.Send(true);
                yield return new WaitForSeconds(kWaitSeconds);
                yield return Resources.UnloadUnusedAssets();
                yield return Application.LoadLevelAsync(levelName);
            }
            finally
            {
                s_Sequences--;
            }
            Debug.Log(Literals.Loaded + levelName);
            Loading.Send(false);
            PlayLevelMusic(levelName);
            LevelLoaded.Send(levelName);
            transform.position = new Vector3(0f, 0f, levelName == Names.Levels.Play ? kPlayLevelZ : kOtherLevelZ);
        }
    }
}
