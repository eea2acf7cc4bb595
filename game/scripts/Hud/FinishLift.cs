using System.Collections.Generic;
using Game;
using VeltoEngine;

namespace Hud
{
    /// Moves two groups of HUD objects 350 units up, out of view, when the run finishes.
    public class FinishLift : MonoBehaviour
    {
        public const float Lift = 350f;

        public List<GameObject> groupA = new List<GameObject>();
        public List<GameObject> groupB = new List<GameObject>();

        void Start() { GameController.RunFinished.AddListener(gameObject, nameof(LiftGroups)); }

        public void LiftGroups()
        {
            foreach (List<GameObject> group in new[] { groupA, groupB })
                foreach (GameObject item in group)
                    if (item != null)
                    {
                        Vector3 p = item.transform.localPosition;
                        item.transform.localPosition = new Vector3(p.x, p.y + Lift, p.z);
                    }
        }
    }
}
