using Screens;
using VeltoEngine;

namespace Menus
{
    /// The small roster menu: one button opens the roster screen, the other
    /// a panel that the close button hides.
    public class RosterMenu : MonoBehaviour
    {
        public MenuButton buttonA;
        public MenuButton buttonB;
        public GameObject panel;
        public MenuButton closeButton;

        void Start()
        {
            buttonB.Clicked.AddListener(gameObject, nameof(ShowPanel));
            buttonA.Clicked.AddListener(gameObject, nameof(LoadRoster));
            closeButton.Clicked.AddListener(gameObject, nameof(HidePanel));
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
