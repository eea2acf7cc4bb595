using Catalogue;
using Misc;
using Services;
using VeltoEngine;
using Worlds;

namespace Game
{
    /// The first scene's start-up: frame pacing on every wake, then once per
    /// process the sprite platform for the device, the services, the models,
    /// the persistent objects' prefab and the load of the first level.
    public class Bootstrap : MonoBehaviour
    {
        public Object StartPrefab;
        public static bool Started;

        /// Devices that get the high-resolution sprites, in the order tested.
        static readonly DeviceGeneration[] HighResolution =
        {
            (DeviceGeneration)12, (DeviceGeneration)16, (DeviceGeneration)19, (DeviceGeneration)20,
            (DeviceGeneration)10002, (DeviceGeneration)13, (DeviceGeneration)18, (DeviceGeneration)17,
            (DeviceGeneration)21, (DeviceGeneration)22, (DeviceGeneration)10001,
        };

        void Awake()
        {
            DontDestroyOnLoad(gameObject);
            QualitySettings.vSyncCount = 0;
            Application.targetFrameRate = 60;
            if (Started)
                return;
            Time.timeScale = 1f;
            SelectAssetPlatform();
            CreateServices();
            CreateModels();
            LoadFirstLevel();
        }

        public void SelectAssetPlatform()
        {
            DeviceGeneration generation = iPhone.generation;
            bool high = System.Array.IndexOf(HighResolution, generation) >= 0;
            Pix2dSystem.CurrentPlatform = high ? Names.Bootstrap.HighResolutionPlatform : Names.Bootstrap.StandardPlatform;
        }

        public void CreateServices()
        {
            new GhostService();
            new PlayerRoster();
        }

        public void CreateModels()
        {
            new SkinSelection();
            new ListModel();
            new SkinLoadout();
            new MedalRules();
        }

        public void LoadFirstLevel()
        {
            Started = true;
            if (StartPrefab != null)
                Instantiate(StartPrefab);
            Application.LoadLevelAsync(Names.Bootstrap.FirstLevel);
        }
    }
}
