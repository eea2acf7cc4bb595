using Screens;
using VeltoEngine;

namespace Menus
{
    /// The small roster menu: one button opens the roster screen, the other
    /// a panel that the close button hides.
    public class RosterMenu : MonoBehaviour
    {
        public UiButton buttonA;
        public UiButton buttonB;
        public GameObject panel;
        public UiButton closeButton;

        void Start()
        {
            buttonB.pressed.AddListener(gameObject, nameof(ShowPanel));
            buttonA.pressed.AddListener(gameObject, nameof(LoadRoster));
            closeButton.pressed.AddListener(gameObject, nameof(HidePanel));
            panel.SetActive(false);
        }

        public void LoadRoster()
        {
            Scenes.SceneLoader.LoadLevel(Literals.RosterScene);
        }

        public void ShowPanel()
        {
            panel.SetActive(true);
        }

        public void HidePanel()
        {
            panel.SetActive(false);
        }
    }
}
