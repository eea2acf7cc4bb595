using Hud;
using Screens;
using VeltoEngine;

namespace Misc
{
    /// Loads one scene on a press, once; a shown hint keeps it from acting.
    public class LoadSceneButton : MonoBehaviour
    {
        const string TargetScene = "Menu";

        public UiButton button;

        void Awake()
        {
            button = GetComponent<UiButton>();
            button.pressed.AddListener(gameObject, nameof(OnPressed));
        }

        public void OnPressed()
        {
            if (HintPanel.PanelOpen)
                return;
            button.SetEnabled(false);
            Scenes.SceneLoader.LoadLevel(TargetScene);
        }
    }
}
