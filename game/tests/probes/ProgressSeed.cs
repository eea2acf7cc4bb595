using System.Globalization;
using Profile;
using VeltoEngine;

namespace GameProbes
{
    /// Once the main menu shows with a player, submits the best times of
    /// PROGRESS_TIMES ("MOUNTAIN=SECONDS" pairs, comma separated) through
    /// the profile as a finished run does, saves it and logs
    /// "ProgressSeed saved frame=N"; the check then kills the player.
    public class ProgressSeed : MonoBehaviour
    {
        const string TimesVariable = "PROGRESS_TIMES";
        const string MenuLevel = "Menu";
        bool m_Done;

        void Awake()
        {
            DontDestroyOnLoad(gameObject);
        }

        void Update()
        {
            string pairs = System.Environment.GetEnvironmentVariable(TimesVariable);
            if (m_Done || string.IsNullOrEmpty(pairs) || Application.loadedLevelName != MenuLevel ||
                !StateModel.HasCurrent)
                return;
            m_Done = true;
            foreach (string pair in pairs.Split(','))
            {
                string[] parts = pair.Split('=');
                StateModel.SubmitBestTime(int.Parse(parts[0], CultureInfo.InvariantCulture),
                                          float.Parse(parts[1], CultureInfo.InvariantCulture));
            }
            StateModel.Save();
            Debug.Log("ProgressSeed saved frame=" + Time.frameCount);
        }
    }
}
