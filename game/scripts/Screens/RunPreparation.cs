using System.Collections.Generic;
using Enums;
using Levels;
using Scenes;
using Services;
using VeltoEngine;
using Worlds;

namespace Screens
{
    /// The scene between mountain selection and a run: loads the mountain's
    /// medal ghosts, the roster entries of the ghost players and their
    /// ghosts, then the race scene. Each wait is a one-shot listener, and
    /// the roster is asked once: owners it could not bring are dropped from
    /// the ghost players, so an owner the server does not know cannot keep
    /// the scene asking for ever.
    public class RunPreparation : MonoBehaviour
    {
        bool playersAsked;

        void Start()
        {
            if (MedalRules.HasGhost((Mountain)LevelOrder.CurrentMountain))
                CheckPlayers();
            else
                WaitForRecords();
        }

        public void WaitForRecords()
        {
            MedalRules.GhostLoadFinished.AddOneShotListener(gameObject, nameof(CheckPlayers));
            MedalRules.StartLoadGhosts((Mountain)LevelOrder.CurrentMountain);
        }

        public void CheckPlayers()
        {
            if (AllOwnersKnown(GhostService.GhostPlayers))
            {
                GhostService.LoadFinished.AddOneShotListener(gameObject, nameof(OnGhostsLoaded));
                GhostService.LoadGhosts();
            }
            else if (!playersAsked)
            {
                playersAsked = true;
                PlayerRoster.PlayersReady.AddOneShotListener(gameObject, nameof(OnPlayersLoaded));
                PlayerRoster.RequestPlayers(new List<int>(GhostService.GhostPlayers));
            }
            else
            {
                GhostService.GhostPlayers.RemoveAll(id => !PlayerRoster.HasPlayer(id));
                CheckPlayers();
            }
        }

        public void OnPlayersLoaded() { CheckPlayers(); }

        /// True for an empty list; stops at the first owner the roster lacks.
        public static bool AllOwnersKnown(List<int> owners)
        {
            foreach (int id in owners)
                if (!PlayerRoster.HasPlayer(id))
                    return false;
            return true;
        }

        public void OnGhostsLoaded() { SceneLoader.LoadLevel(Names.Levels.Play); }
    }
}
