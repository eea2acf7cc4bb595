using Screens;
using Services;
using VeltoEngine;

namespace Menus
{
    /// Shows the player's achievements, and keeps the player's Game Center
    /// name on its label as soon as the service knows it.
    public class GameCenterButton : MonoBehaviour
    {
        public Pix2dTextMesh label;
        public MenuButton button;

        void Start()
        {
            button = GetComponent<MenuButton>();
            button.Clicked.AddListener(gameObject, nameof(OnClick));
        }

        public void OnClick() { AchievementService.ShowAchievements(); }

        void Update()
        {
            if (!string.Equals(label.text, AchievementService.PlayerName, System.StringComparison.Ordinal))
                label.text = AchievementService.PlayerName;
        }
    }
}
