using System.Collections;
using System.Collections.Generic;
using System.IO;
using Enums;
using Game;
using Hazards;
using Prizes;
using Rider;
using VeltoEngine;

namespace GameProbes
{
    /// Breakable obstacles, the kill zone and the debris cleaner in the
    /// 2D physics world: touches without and with boost and with the
    /// break-through prize, the blast's neighbours and thrown debris, and
    /// the cleaner's warm-up. Answers go to hazards-results.txt.
    public class HazardsProbe : MonoBehaviour
    {
        StreamWriter m_Results;
        readonly List<string> m_Deaths = new List<string>();

        void Put(string name, object value)
        {
            m_Results.WriteLine(name + " " + (value == null ? "null" : value.ToString()));
        }

        public void OnDied(Death death) { m_Deaths.Add(death.ToString()); }

        static GameObject Body(string name, string tag, Vector2 at, bool trigger)
        {
            GameObject go = new GameObject(name);
            if (tag != null)
                go.tag = tag;
            go.transform.position = new Vector3(at.x, at.y, 0f);
            BoxCollider2D box = go.AddComponent<BoxCollider2D>();
            box.size = new Vector2(4f, 4f);
            box.isTrigger = trigger;
            Rigidbody2D body = go.AddComponent<Rigidbody2D>();
            body.isKinematic = true;
            return go;
        }

        BreakableObstacle Obstacle(string name, Vector2 at, GameObject debris)
        {
            GameObject go = Body(name, "Breakable", at, true);
            BreakableObstacle obstacle = go.AddComponent<BreakableObstacle>();
            obstacle.debrisPrefab = debris;
            return obstacle;
        }

        static int Clones()
        {
            int n = 0;
            foreach (GameObject go in FindObjectsOfType<GameObject>())
                if (go.name == "DebrisPrefab(Clone)")
                    n++;
            return n;
        }

        IEnumerator Steps(int count)
        {
            for (int i = 0; i < count; i++)
                yield return new WaitForFixedUpdate();
        }

        static string F(float v) { return v.ToString("F2", System.Globalization.CultureInfo.InvariantCulture); }

        IEnumerator Start()
        {
            m_Results = new StreamWriter(ProbeFiles.PathOf("hazards-results.txt"));
            GameObject holder = new GameObject("Controller");
            holder.SetActive(false);
            GameController.Instance = holder.AddComponent<GameController>();
            GameController.PlayerDied.AddListener(gameObject, nameof(OnDied));
            GameObject debris = new GameObject("DebrisPrefab");
            debris.transform.position = new Vector3(0f, 0f, 3f);
            BreakableObstacle a = Obstacle("A", new Vector2(0f, 0f), debris);
            BreakableObstacle b = Obstacle("B", new Vector2(20f, 0f), debris);
            BreakableObstacle c = Obstacle("C", new Vector2(100f, 0f), debris);
            GameObject piece = Body("Piece", "Debris", new Vector2(10f, 5f), false);
            GameObject rider = Body("Rider", "Player", new Vector2(-50f, 0f), false);
            Collider2D touch = rider.GetComponent<Collider2D>();
            yield return StartCoroutine(Steps(3));

            a.SendMessage("OnTriggerEnter2D", touch);
            a.SendMessage("OnTriggerEnter2D", touch);
            Put("unboosted", string.Join(",", m_Deaths.ToArray()) + "|" + (a != null));
            m_Deaths.Clear();

            VornController.BoostChanged.Send(true);
            a.SendMessage("OnTriggerEnter2D", touch);
            yield return StartCoroutine(Steps(10));
            Rigidbody2D thrown = piece.GetComponent<Rigidbody2D>();
            Put("boosted", (a == null) + "," + (b == null) + "," + (c == null) + "," + Clones() + "," +
                thrown.isKinematic + "," + LayerMask.LayerToName(piece.layer) + "," + (thrown.velocity.x > 0f) + "," +
                (piece.transform.position.x > 10f) + "|" + string.Join(",", m_Deaths.ToArray()));
            VornController.BoostChanged.Send(false);
            m_Deaths.Clear();

            BreakableObstacle e = Obstacle("E", new Vector2(300f, 0f), debris);
            yield return StartCoroutine(Steps(2));
            PrizeHandler.ActiveKind = PrizeKind.BreakThrough;
            e.SendMessage("OnTriggerEnter2D", touch);
            PrizeHandler.ActiveKind = PrizeKind.None;
            yield return null;
            Put("prize", (e == null) + "," + Clones() + "|" + string.Join(",", m_Deaths.ToArray()));

            GameObject zone = new GameObject("KillZone");
            KillZone kill = zone.AddComponent<KillZone>();
            GameObject falling = new GameObject("Falling");
            falling.layer = LayerMask.NameToLayer("Kill");
            GameObject other = new GameObject("Other");
            kill.SendMessage("OnTriggerEnter2D", falling.AddComponent<BoxCollider2D>());
            kill.SendMessage("OnTriggerEnter2D", other.AddComponent<BoxCollider2D>());
            Put("kill", string.Join(",", m_Deaths.ToArray()));

            GameObject pile = new GameObject("Pile");
            pile.AddComponent<DebrisCleaner>();
            GameObject low = Body("Low", null, new Vector2(0f, -800f), false);
            GameObject high = Body("High", null, new Vector2(0f, 0f), false);
            low.transform.parent = pile.transform;
            high.transform.parent = pile.transform;
            yield return StartCoroutine(Steps(200));
            bool during = low != null;
            yield return StartCoroutine(Steps(60));
            Put("cleaner", during + "," + (low == null) + "," + (high != null));
            m_Results.Close();
            Debug.Log("HazardsProbe done");
        }
    }
}
