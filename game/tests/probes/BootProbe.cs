using Game;
using Misc;
using VeltoEngine;
using Worlds;

namespace GameProbes
{
    /// Watches the bootstrap: what the first start-up chose and made, the
    /// level it loaded, and a second wake when the first scene is loaded
    /// again. Lines "Boot ..." go to the log.
    public class BootProbe : MonoBehaviour
    {
        static bool s_Kept;
        bool m_Kept;
        int m_Loads;

        void Awake()
        {
            if (s_Kept)
                return;
            s_Kept = m_Kept = true;
            DontDestroyOnLoad(gameObject);
        }

        void OnLevelWasLoaded(int level)
        {
            if (!m_Kept || ++m_Loads > 2)
                return;
            Report("loaded-" + level + "-" + Application.loadedLevelName);
            if (m_Loads == 1)
                Application.LoadLevel(0);
            else
                Debug.Log("Boot done");
        }

        void Report(string label)
        {
            Debug.Log("Boot " + label + " platform=" + Pix2dSystem.CurrentPlatform + " started=" + Bootstrap.Started +
                      " bootstraps=" + FindObjectsOfType<Bootstrap>().Length + " marker-wakes=" + BootMarker.Wakes +
                      " list-items=" + ListModel.Items.Count + " thresholds=" + (MedalRules.Thresholds != null) +
                      " vsync=" + QualitySettings.vSyncCount + " rate=" + Application.targetFrameRate +
                      " timescale=" + Time.timeScale);
        }
    }
}
