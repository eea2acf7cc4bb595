using System.Globalization;
using Enums;
using Misc;
using Profile;
using Services;
using Signals;
using Skins;
using VeltoEngine;

namespace Screens
{
    /// The leaderboard's popup for a tapped row: the runner in the player's
    /// colours, name, second text, flag and its label, and the rank. Later
    /// arrivals of the same player refresh it.
    public class PlayerDetailsPopup : MonoBehaviour
    {
        public VornSkinApplier figure;
        public Pix2dTextMesh nameText;
        public Pix2dTextMesh secondText;
        public Pix2dTextMesh flagLabelText;
        public Pix2dTextMesh rankText;
        public Pix2dSprite flagSprite;
        public MenuButton buttonA;
        public MenuButton buttonB;
        public Behaviour inputBehaviour;
        public readonly Signal closed = new Signal();
        public ScoreRecord record;
        public bool visible = true;

        void Start()
        {
            inputBehaviour = GetComponent<Collider2D>();
            if (buttonA != null)
                buttonA.Clicked.AddListener(gameObject, nameof(Close));
            if (buttonB != null)
                buttonB.Clicked.AddListener(gameObject, nameof(IgnorePress));
        }

        public void Show(ScoreRecord shown)
        {
            record = shown;
            int id = shown.GetPlayerId();
            if (id == -1 || id == -2 || id == -3)
                return;
            PlayerRoster.PlayerReady.AddListener(gameObject, nameof(OnPlayerLoaded));
            PlayerRoster.EnsurePlayer(id);
        }

        public void OnPlayerLoaded(PlayerObj player)
        {
            if (player == null || record == null || player.Id != record.GetPlayerId())
                return;
            if (figure != null)
                figure.ApplyDefaults(null, player.Colour10, player.Colour8, player.Colour17, player.Colour18, 0);
            PlayerFlag flag = (PlayerFlag)player.Number;
            View.TextFit.Show(nameText, player.Name);
            View.TextFit.Show(secondText, player.SecondName);
            flagLabelText.text = EnumLabel.ToText(flag);
            rankText.text = Literals.PopupRankPrefix + record.GetRank().ToString(CultureInfo.InvariantCulture);
            if (flagSprite != null)
                flagSprite.SetSprite(flag.ToString());
        }

        public void Close()
        {
            SetVisible(false);
            closed.Send();
        }

        public void IgnorePress() { }

        public void SetVisible(bool shown)
        {
            visible = shown;
            if (inputBehaviour != null)
                inputBehaviour.enabled = shown;
            foreach (Renderer view in GetComponentsInChildren<Renderer>())
                view.enabled = shown;
        }

        public bool IsVisible() { return visible; }
    }
}
