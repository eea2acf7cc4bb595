using System.Collections;
using System.Globalization;
using VeltoEngine;

namespace Scenery
{
    /// Parks its pieces far to the left, then every interval to twice the
    /// interval moves the left-most piece to the spawn point.
    public class SceneryRecycler : MonoBehaviour
    {
        const float NoneLeftOf = 100000000f;

        public Component root;
        public Transform[] pieces;
        public Camera viewCamera;
        public Transform spawnPoint;
        public float interval;

        /// Parks before the first placement: a piece never shows where the scene left it.
        void Awake()
        {
            pieces = root.GetComponentsInChildren<Transform>();
            ParkAll();
        }

        /// Parked pieces lie between x −4990 and −4001.
        public void ParkAll()
        {
            foreach (Transform piece in pieces)
            {
                Vector3 p = piece.position;
                piece.position = new Vector3(Random.Range(10, 1000) - 5000, p.y, p.z);
            }
        }

        void Start()
        {
            StartCoroutine(Literals.RecycleRoutine);
        }

        IEnumerator Recycle()
        {
            float wait = Random.Range(interval, 2f * interval);
            float elapsed = 0f;
            while (elapsed <= wait)
            {
                yield return null;
                elapsed += Time.deltaTime;
            }
            PlaceNext();
            StartCoroutine(Literals.RecycleRoutine);
        }

        /// The height offset is a whole number from −14 to −5.
        public void PlaceNext()
        {
            Transform piece = Leftmost().transform;
            Vector3 view = viewCamera.transform.position;
            piece.position = new Vector3(spawnPoint.position.x, view.y + Random.Range(-5, -15), piece.position.z);
            // The frame and the camera's place let a screenshot of that frame be read against the scenery.
            Debug.Log(string.Format(CultureInfo.InvariantCulture, Literals.PlacedLog, piece.name, piece.position.x,
                                    piece.position.y, Time.frameCount, view.x, view.y));
        }

        public GameObject Leftmost()
        {
            Transform best = null;
            float least = NoneLeftOf;
            foreach (Transform piece in pieces)
                if (piece.position.x < least)
                {
                    least = piece.position.x;
                    best = piece;
                }
            return (best != null ? best : pieces[0]).gameObject;
        }

        public float ViewHeight()
        {
            return 2f * viewCamera.orthographicSize;
        }

        public float ViewWidth()
        {
            return ViewHeight() * viewCamera.aspect;
        }
    }
}
