using System.Collections.Generic;
using Profile;
using VeltoEngine;

namespace Screens
{
    /// The runner figures beside the leaderboard: the player first, then
    /// the chosen rivals or the medal ghosts, as many as there are figures.
    public class RivalLineup : MonoBehaviour
    {
        public List<LineupFigure> figures = new List<LineupFigure>(5);

        static int PlayerId { get { return StateModel.HasCurrent ? StateModel.GetId() : 0; } }

        public void HideAll()
        {
            foreach (LineupFigure figure in figures)
                figure.Hide();
        }

        public void ShowPlayerOnly()
        {
            if (figures.Count > 0)
                figures[0].Show(PlayerId);
        }

        public void Show(List<int> ids)
        {
            HideAll();
            ShowPlayerOnly();
            for (int i = 0; i < ids.Count && i + 1 < figures.Count; i++)
                figures[i + 1].Show(ids[i]);
        }
    }
}
