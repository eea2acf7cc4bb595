using System.Collections;
using Profile;
using Screens;
using VeltoEngine;

namespace Misc
{
    /// The play button, shown enabled a second after start only while the
    /// player's progress is below 2. Without a profile the progress counts
    /// as 0; a button shown disabled sends no press.
    public class PlayButtonGate : MonoBehaviour
    {
        const string GateRoutine = "Gate";
        const string TargetScene = "Worlds";

        public MenuButton button;

        void Start()
        {
            button = GetComponent<MenuButton>();
            button.Clicked.AddListener(gameObject, nameof(OnPressed));
            StartCoroutine(GateRoutine);
        }

        IEnumerator Gate()
        {
            yield return new WaitForSeconds(1f);
            int progress = StateModel.HasCurrent ? StateModel.GetProgress() : 0;
            button.SetInteractable(progress < 2);
        }

        public void OnPressed()
        {
            Scenes.SceneLoader.LoadLevel(TargetScene);
        }
    }
}
