using System.Collections;
using Profile;
using Screens;
using VeltoEngine;

namespace Misc
{
    /// The prize wheel's button, shown lit a second after start only while
    /// the player's progress is below 2 (without a profile the progress
    /// counts as 0). Its look is all the gate changes: a press loads the
    /// wheel's level in every case, also during that second or on a button
    /// shown unlit.
    public class PlayButtonGate : MonoBehaviour
    {
        const string GateRoutine = "Gate";
        const string TargetScene = Names.Levels.Wheel;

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
            button.SetLit(progress < 2);
        }

        public void OnPressed()
        {
            Scenes.SceneLoader.LoadLevel(TargetScene);
        }
    }
}
