using Hud;
using Screens;
using VeltoEngine;

namespace Misc
{
    /// Loads one scene on a press, once; a shown hint keeps it from acting.
    public class LoadSceneButton : MonoBehaviour
    {
        const string TargetScene = "Menu";

        public MenuButton button;

        void Awake()
        {
            button = GetComponent<MenuButton>();
            button.Clicked.AddListener(gameObject, nameof(OnPressed));
        }

        public void OnPressed()
        {
            if (HintPanel.PanelOpen)
                return;
            button.SetInteractable(false);
            Scenes.SceneLoader.LoadLevel(TargetScene);
        }
    }
}
