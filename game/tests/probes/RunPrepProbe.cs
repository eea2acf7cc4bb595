using System.Collections.Generic;
using Levels;
using Scenes;
using Screens;
using Services;
using Signals;
using VeltoEngine;
using Worlds;

namespace GameProbes
{
    /// Starts a run preparation with no medal records in memory and two
    /// ghost players the roster lacks (the server knows one); logs every
    /// signal of the chain ("Prep SIGNAL frame=N") and, in the race level,
    /// the ghost players left.
    public class RunPrepProbe : MonoBehaviour
    {
        void Start()
        {
            Application.targetFrameRate = 60;
            LevelOrder.SetCurrent(11);
            new GhostService();
            new PlayerRoster();
            GhostService.SetGhostPlayers(new List<int> { 77, 5 });
            Listen(MedalRules.GhostLoadFinished, "HeardRecords");
            Listen(PlayerRoster.PlayersRequested, "HeardRequested");
            Listen(PlayerRoster.PlayersReady, "HeardReady");
            Listen(GhostService.LoadStarted, "HeardGhostsStarted");
            Listen(GhostService.LoadFinished, "HeardGhostsFinished");
            SceneLoader.LevelLoaded.AddListener(gameObject, nameof(HeardLevel));
            new GameObject("Preparation").AddComponent<RunPreparation>();
        }

        void Listen(Signal signal, string method) { signal.AddListener(gameObject, method); }

        void Log(string what) { Debug.Log("Prep " + what + " frame=" + Time.frameCount); }

        void HeardRecords() { Log("records"); }
        void HeardRequested() { Log("requested"); }
        void HeardReady() { Log("ready"); }
        void HeardGhostsStarted() { Log("ghosts-started"); }
        void HeardGhostsFinished() { Log("ghosts-finished"); }

        void HeardLevel(string level)
        {
            Log("level " + level + " players=" + string.Join(",", GhostService.GhostPlayers.ConvertAll(id => id.ToString()).ToArray()) +
                " known77=" + PlayerRoster.HasPlayer(77));
            Log("done");
        }
    }
}
