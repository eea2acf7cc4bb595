using Levels;
using Profile;
using Services;
using Skins;
using Worlds;
using Enums;
using VeltoEngine;

namespace Screens
{
    /// One figure of the rival line-up: a medal ghost in its flag-bearer's
    /// outfit at once, a player once the roster has the player's colours.
    public class LineupFigure : MonoBehaviour
    {
        public VornSkinApplier figure;
        public int shownId;
        public bool showing;

        void SetShown(bool on)
        {
            Renderer view = GetComponent<Renderer>();
            if (view != null)
                view.enabled = on;
        }

        public void Hide()
        {
            showing = false;
            SetShown(false);
        }

        public void Show(int id)
        {
            showing = true;
            shownId = id;
            if (id == -1 || id == -2 || id == -3)
            {
                SetShown(true);
                if (figure != null)
                    figure.ApplyLoadout(MedalRules.FlagbearerSkinFor(id, (World)LevelOrder.CurrentWorld), 1);
                return;
            }
            PlayerRoster.PlayerReady.AddListener(gameObject, nameof(OnPlayerLoaded));
            PlayerRoster.EnsurePlayer(id);
        }

        public void OnPlayerLoaded(PlayerObj player)
        {
            if (player == null || player.Id != shownId || !showing)
                return;
            SetShown(true);
            if (figure != null)
                figure.ApplyDefaults(null, player.Colour10, player.Colour8, player.Colour17, player.Colour18, 1);
        }
    }
}
