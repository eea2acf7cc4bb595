using Profile;
using Screens;
using Signals;
using VeltoEngine;

namespace Hud
{
    /// Shows a hint zone's picture with the game stopped; resume goes on,
    /// dismiss also switches every hint off for the rest of the scene.
    public class HintPanel : MonoBehaviour
    {
        const string HintSpritePrefix = "hint-";
        const string InfoHintName = "Info";
        const string LabelBefore = "Riding as ";
        const string LabelBetween = " ";
        const string LabelAfter = "";

        public Pix2dBaseSprite hintSprite;
        public MenuButton resumeButton;
        public MenuButton dismissButton;
        public Pix2dTextMesh infoLabel;
        public bool hintsOff;

        public static readonly Signal HintsDismissed = new Signal();
        public static bool PanelOpen;

        void Start()
        {
            HintTrigger.HintEntered.AddListener(gameObject, nameof(ShowHint));
            resumeButton.Clicked.AddListener(gameObject, nameof(Resume));
            dismissButton.Clicked.AddListener(gameObject, nameof(Dismiss));
            Hide();
        }

        public void ShowHint(string kindName)
        {
            if (hintsOff)
                return;
            Debug.Log(string.Format(System.Globalization.CultureInfo.InvariantCulture, Literals.HintShown, kindName,
                                    Time.frameCount));
            hintSprite.SetSprite(HintSpritePrefix + kindName);
            Time.timeScale = 0f;
            Show(kindName);
        }

        public void Show(string kindName)
        {
            PanelOpen = true;
            SetPanel(true);
            if (kindName == InfoHintName && infoLabel != null)
            {
                infoLabel.gameObject.SetActive(true);
                // A long name is cut to the panel's width rather than spill out of it.
                if (StateModel.HasCurrent)
                    View.TextFit.Show(infoLabel, LabelBefore + StateModel.GetName() + LabelBetween +
                                                 StateModel.GetSecondName() + LabelAfter);
                Debug.Log(Literals.HintInfoShown + infoLabel.text);
            }
        }

        public void Hide()
        {
            PanelOpen = false;
            SetPanel(false);
            if (infoLabel != null)
                infoLabel.gameObject.SetActive(false);
        }

        void SetPanel(bool on)
        {
            hintSprite.gameObject.SetActive(on);
            resumeButton.gameObject.SetActive(on);
            dismissButton.gameObject.SetActive(on);
        }

        public void Resume()
        {
            Debug.Log(Literals.HintResumed);
            Time.timeScale = 1f;
            Hide();
        }

        public void Dismiss()
        {
            Debug.Log(Literals.HintsOff);
            HintsDismissed.Send();
            hintsOff = true;
            Time.timeScale = 1f;
            Hide();
        }
    }
}
