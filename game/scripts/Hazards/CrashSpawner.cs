using Game;
using Touches;
using VeltoEngine;

namespace Hazards
{
    /// Throws the crash dummies on a death and hands them the camera; a press
    /// of action B clears them and restarts the run, unless it has finished.
    /// A tap (action A) clears them while the run is on.
    public class CrashSpawner : MonoBehaviour
    {
        public Rigidbody2D sourceBody;
        public Object dummiesPrefab;
        public GameObject spawned;

        void Start()
        {
            TouchZones.ActionA.AddListener(gameObject, nameof(DespawnIfRunning));
            TouchZones.ActionB.AddListener(gameObject, nameof(OnActionB));
        }

        public void Spawn()
        {
            if (spawned != null)
                return;
            spawned = Instantiate(dummiesPrefab) as GameObject;
            if (spawned == null)
                return;
            spawned.transform.position = transform.position;
            spawned.transform.rotation = transform.rotation;
            CrashDummies dummies = spawned.GetComponent<CrashDummies>();
            dummies.Launch(sourceBody);
            Debug.Log(Literals.DummiesThrown);
            GameController.FocusChanged.Send(dummies.PartA());
        }

        public void OnActionB(bool pressed)
        {
            if (spawned == null || !pressed || GameController.IsFinished)
                return;
            Despawn();
        }

        public void DespawnIfRunning()
        {
            if (spawned != null && !GameController.IsFinished)
                Despawn();
        }

        public void Despawn()
        {
            Destroy(spawned);
            spawned = null;
            Debug.Log(Literals.DummiesCleared);
            GameController.RunRestart.Send();
            GameController.FocusChanged.Send(sourceBody.gameObject);
        }
    }
}
