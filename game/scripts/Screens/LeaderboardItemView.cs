using Enums;
using Misc;
using Profile;
using Services;
using Signals;
using Skins;
using Util;
using Worlds;
using Levels;
using VeltoEngine;

namespace Screens
{
    /// One row of the leaderboard: rank, time, the runner's figure in the
    /// player's colours, flag and name, and a box that ticks the row as a
    /// rival. Medal-ghost rows show the medal and cannot be ticked or pressed.
    public class LeaderboardItemView : MonoBehaviour
    {
        public const int OwnRow = 0;
        public const int NormalRow = 1;
        public const int TickedRow = 2;

        public static float rowHeight;

        public MenuButton pressButton;
        public VornSkinApplier figure;
        public Pix2dTextMesh nameText;
        public Pix2dTextMesh timeText;
        public Pix2dTextMesh rankText;
        public Pix2dSprite background;
        public Pix2dSprite flagSprite;
        public Hud.MedalIcon medalIcon;
        public Component loadingIndicator;
        public ToggleButton selectBox;
        public ScoreRecord record;
        public readonly Signal deselected = new Signal(typeof(LeaderboardItemView));
        public readonly Signal selected = new Signal(typeof(LeaderboardItemView));
        public readonly Signal tapped = new Signal(typeof(ScoreRecord));
        public int state = NormalRow;

        static bool IsMedalGhost(int id) { return id == -1 || id == -2 || id == -3; }

        static void ShowRenderer(Component holder, bool on)
        {
            if (holder == null)
                return;
            Renderer view = holder.GetComponent<Renderer>();
            if (view != null)
                view.enabled = on;
        }

        /// Measured on the prefab, which also reports the pieces it lacks:
        /// its rows show without them.
        public void MeasureRowHeight()
        {
            Renderer view = pressButton == null ? null : pressButton.GetComponent<Renderer>();
            rowHeight = view == null ? 0f : view.bounds.size.y;
            string missing = (nameText == null ? " nameText" : "") + (timeText == null ? " timeText" : "") +
                             (rankText == null ? " rankText" : "") + (selectBox == null ? " selectBox" : "") +
                             (pressButton == null ? " pressButton" : "");
            if (missing.Length > 0)
                Debug.LogWarning(Literals.RowLacks + name + ":" + missing);
        }

        /// A text the row may lack (a row made without it shows the rest),
        /// cut to its share of the row.
        static void Write(Pix2dTextMesh mesh, string text)
        {
            View.TextFit.Show(mesh, text);
        }

        public void Setup(ScoreRecord shown)
        {
            if (figure != null)
                figure.TintAllSlots(Color.black);
            ShowRenderer(loadingIndicator, true);
            record = shown;
            Write(timeText, shown.GetTime() != 0f ? Helpers.TimeToText(shown.GetTime()) : Literals.NoTimeText);
            SetState(NormalRow);
            if (selectBox != null)
            {
                selectBox.SetInteractable(true);
                selectBox.Changed.AddListener(gameObject, nameof(OnBoxToggled));
            }
            if (pressButton != null)
                pressButton.Clicked.AddListener(gameObject, nameof(OnPressed));
            int id = shown.GetPlayerId();
            if (IsMedalGhost(id))
            {
                ShowMedalGhost(shown);
                if (selectBox != null)
                    selectBox.SetInteractable(false);
                SetState(TickedRow);
                if (pressButton != null)
                    pressButton.SetInteractable(false);
            }
            else
            {
                if (flagSprite != null && flagSprite.transform.parent != null)
                    flagSprite.transform.parent.gameObject.SetActive(true);
                if (medalIcon != null)
                    medalIcon.gameObject.SetActive(false);
                // A player the roster holds is shown at once: a hundred rows
                // listening to every player's arrival would each hear all.
                if (PlayerRoster.HasPlayer(id))
                    OnPlayerLoaded(PlayerRoster.GetPlayer(id));
                else
                {
                    PlayerRoster.PlayerReady.AddListener(gameObject, nameof(OnPlayerLoaded));
                    PlayerRoster.EnsurePlayer(id);
                }
                if (pressButton != null)
                    pressButton.SetInteractable(true);
            }
            Write(rankText, shown.GetRank().ToString(System.Globalization.CultureInfo.InvariantCulture) +
                            Literals.RankSuffix);
        }

        public void OnPlayerLoaded(PlayerObj player)
        {
            if (player == null || record == null || player.Id != record.GetPlayerId())
                return;
            PlayerRoster.PlayerReady.RemoveListener(gameObject, nameof(OnPlayerLoaded));
            ShowRenderer(loadingIndicator, false);
            if (figure != null)
            {
                figure.TintAllSlots(Color.white);
                figure.ApplyDefaults(null, player.Colour10, player.Colour8, player.Colour17, player.Colour18, 1);
            }
            if (flagSprite != null)
                flagSprite.SetSprite(((PlayerFlag)player.Number).ToString());
            if (record.GetFlag() == 0)
                Write(nameText, player.Name + Literals.NameSeparator + player.SecondName);
        }

        public void ShowMedalGhost(ScoreRecord shown)
        {
            ShowRenderer(loadingIndicator, false);
            int id = shown.GetPlayerId();
            if (figure != null)
            {
                figure.TintAllSlots(Color.white);
                figure.ApplyLoadout(MedalRules.FlagbearerSkinFor(id, (World)LevelOrder.CurrentWorld), 1);
            }
            if (flagSprite != null && flagSprite.transform.parent != null)
                flagSprite.transform.parent.gameObject.SetActive(false);
            if (medalIcon != null)
                medalIcon.gameObject.SetActive(true);
            int medal = id == -1 ? 3 : id == -2 ? 2 : 1;
            Write(nameText, id == -1 ? Literals.GoldGhostName : id == -2 ? Literals.SilverGhostName : Literals.BronzeGhostName);
            if (medalIcon != null)
                medalIcon.SetMedal((Medal)medal);
        }

        public void MarkSelected()
        {
            SetState(TickedRow);
            if (selectBox != null)
                selectBox.SetOn();
        }

        public void OnBoxToggled(bool on)
        {
            if (on)
            {
                SetState(TickedRow);
                selected.Send(this);
            }
            else
            {
                SetState(NormalRow);
                deselected.Send(this);
            }
        }

        public static string BackgroundOf(int rowState)
        {
            return rowState == OwnRow ? Literals.OwnRowSprite :
                   rowState == TickedRow ? Literals.TickedRowSprite : Literals.NormalRowSprite;
        }

        public void SetState(int rowState)
        {
            state = rowState;
            if (background != null)
                background.SetSprite(BackgroundOf(rowState));
            if (selectBox == null)
                return;
            if (rowState == OwnRow)
                selectBox.SetInteractable(false);
            else if (rowState == NormalRow)
                selectBox.SetOff();
        }

        public void OnPressed() { tapped.Send(record); }

        public int GetPlayerId() { return record.GetPlayerId(); }
        public int GetRank() { return record.GetRank(); }
    }
}
