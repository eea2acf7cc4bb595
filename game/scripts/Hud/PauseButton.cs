using Enums;
using Prizes;
using Screens;
using Signals;
using Sound;
using VeltoEngine;

namespace Hud
{
    /// Pauses and resumes the game: time stops, the music's pitch drops to
    /// 0 and a panel shows. A shown hint keeps the button from acting.
    public class PauseButton : MonoBehaviour
    {
        const string PausedIcon = "play";
        const string PlayingIcon = "pause";
        /// The slow-motion prize's time scale, kept across a pause.
        const PrizeKind SlowKind = (PrizeKind)2;

        public MenuButton button;
        public Pix2dBaseSprite icon;
        public GameObject pausePanel;

        public static readonly Signal PauseChanged = new Signal(typeof(bool));

        void Start()
        {
            if (pausePanel != null)
                pausePanel.SetActive(false);
            icon = GetComponent<Pix2dBaseSprite>();
            button = GetComponent<MenuButton>();
            if (button != null)
                button.Clicked.AddListener(gameObject, nameof(Toggle));
        }

        public static bool IsPaused()
        {
            return Time.timeScale == 0f;
        }

        public void Toggle()
        {
            if (HintPanel.PanelOpen)
                return;
            bool pausing = !IsPaused();
            Debug.Log(pausing ? Literals.PauseShown : Literals.PauseHidden);
            if (icon != null)
                icon.SetSprite(pausing ? PausedIcon : PlayingIcon);
            PauseChanged.Send(pausing);
            if (pausePanel != null)
                pausePanel.SetActive(pausing);
            SoundManager.SetMusicPitch(pausing ? 0f : 1f);
            SoundManager.SetEffectsHalted(pausing);
            Time.timeScale = pausing ? 0f : PrizeHandler.ActiveKind == SlowKind ? 0.5f : 1f;
        }
    }
}
