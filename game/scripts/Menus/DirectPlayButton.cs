using Levels;
using Scenes;
using Screens;
using VeltoEngine;

namespace Menus
{
    /// Starts the mountain scene directly on level value 10.
    public class DirectPlayButton : MonoBehaviour
    {
        public const int DirectLevel = 10;

        public MenuButton button;

        void Start()
        {
            button = GetComponent<MenuButton>();
            button.Clicked.AddListener(gameObject, nameof(OnClick));
        }

        public void OnClick()
        {
            LevelOrder.SetCurrent(DirectLevel);
            SceneLoader.LoadLevel(Names.Levels.Play);
        }
    }
}
