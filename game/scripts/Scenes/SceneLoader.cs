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
    /// and two sequences would race over the signals and the music.
    public class SceneLoader : MonoBehaviour
    {
        /// The level that the last load left; empty until the first load.
        public static string LastLevel = string.Empty;
        public static readonly Signal LevelLoaded = new Signal(typeof(string));
        public static readonly Signal Loading = new Signal(typeof(bool));
        public static SceneLoader Instance;

        static bool s_LoadRunning;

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
            if (s_LoadRunning)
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
            s_LoadRunning = true;
            Instance.StartCoroutine(Instance.LoadSequence(levelName));
            return true;
        }

        public static string GetLastLevel() { return LastLevel; }

        public static bool IsLoading() { return s_LoadRunning; }

        /// The third level has its own music, the play and start levels none
        /// (the game controller starts the world's), every other level music 4.
        public static void PlayLevelMusic(string levelName)
        {
            if (levelName == Names.Levels.Shop)
                SoundManager.PlayMusic(MusicKind.Menu, false);
            else if (levelName == Names.Levels.Play || levelName == Names.Levels.Start)
                SoundManager.StopMusic();
            else
                SoundManager.PlayMusic(MusicKind.Shop, false);
        }

        IEnumerator LoadSequence(string levelName)
        {
            try
            {
                Loading.Send(true);
                yield return new WaitForSeconds(kWaitSeconds);
                yield return Resources.UnloadUnusedAssets();
                yield return Application.LoadLevelAsync(levelName);
            }
            finally
            {
                s_LoadRunning = false;
            }
            Loading.Send(false);
            PlayLevelMusic(levelName);
            LevelLoaded.Send(levelName);
            transform.position = new Vector3(0f, 0f, levelName == Names.Levels.Play ? kPlayLevelZ : kOtherLevelZ);
        }
    }
}
