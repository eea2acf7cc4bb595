using System.Collections;
using System.IO;
using Hazards;
using VeltoEngine;

namespace GameProbes
{
    /// A breakable piece on the rider's way and a debris spawner away from
    /// it: the rider, moving right on the player's layer, passes through the
    /// piece. Logged to breakables.txt: the ignore rule the debris sets up,
    /// each broken announcement, whether the piece is gone, and the debris
    /// made (position, z angle, layer, angular velocity after a step, its
    /// count), "name values" a line.
    public class BreakablesProbe : MonoBehaviour
    {
        StreamWriter m_Log;
        int m_Broken;

        static string B(float v) { return ProbeFiles.FloatBits(v); }

        void Put(string line)
        {
            m_Log.WriteLine(line);
            m_Log.Flush();
        }

        public void OnBroken(GameObject piece) { m_Broken++; Put("broken " + piece.name + " " + Time.frameCount); }

        IEnumerator Start()
        {
            m_Log = new StreamWriter(ProbeFiles.PathOf("breakables.txt"));
            int player = LayerMask.NameToLayer(Names.Tags.Player);
            int fragment = LayerMask.NameToLayer(Names.Layers.Fragment);
            Put("layers " + player + " " + fragment);

            Put("ignored-before " + Physics2D.GetIgnoreLayerCollision(player, fragment));
            GameObject prefab = new GameObject("Debris");
            prefab.transform.position = new Vector3(0f, -500f, 0f);
            Rigidbody2D debrisBody = prefab.AddComponent<Rigidbody2D>();
            debrisBody.gravityScale = 0f;
            prefab.AddComponent<BoxCollider2D>();
            prefab.AddComponent<PlayerContactRemover>();
            Put("ignored " + Physics2D.GetIgnoreLayerCollision(player, fragment));

            GameObject spawnerObject = new GameObject("Spawner");
            spawnerObject.transform.position = new Vector3(20f, 3f, 1f);
            spawnerObject.transform.rotation = Quaternion.Euler(0f, 0f, 30f);
            DebrisSpawner spawner = spawnerObject.AddComponent<DebrisSpawner>();
            spawner.debrisPrefab = debrisBody;
            BreakableTrigger.brokenSignal.AddListener(gameObject, nameof(OnBroken));

            GameObject piece = new GameObject("Piece");
            piece.transform.position = new Vector3(5f, 0f, 0f);
            piece.AddComponent<BoxCollider2D>().isTrigger = true;
            piece.AddComponent<BreakableTrigger>();

            // Something on another layer passes first and breaks nothing.
            GameObject other = new GameObject("Other");
            other.transform.position = new Vector3(5f, 0f, 0f);
            other.AddComponent<Rigidbody2D>().isKinematic = true;
            other.AddComponent<BoxCollider2D>().size = new Vector2(0.5f, 0.5f);
            for (int i = 0; i < 5; i++)
                yield return new WaitForFixedUpdate();
            Destroy(other);
            Put("after-other " + m_Broken);

            GameObject rider = new GameObject("Rider");
            rider.layer = player;
            rider.transform.position = new Vector3(0f, 0f, 0f);
            Rigidbody2D body = rider.AddComponent<Rigidbody2D>();
            body.gravityScale = 0f;
            body.velocity = new Vector2(20f, 0f);
            rider.AddComponent<BoxCollider2D>().size = new Vector2(0.5f, 0.5f);
            for (int i = 0; i < 40 && m_Broken == 0; i++)
                yield return new WaitForFixedUpdate();
            // The torque given at the spawn acts in the next fixed step.
            yield return new WaitForFixedUpdate();
            Put("piece-gone " + (piece == null));
            int made = 0;
            foreach (PlayerContactRemover debris in FindObjectsOfType<PlayerContactRemover>())
            {
                if (debris.gameObject == prefab)
                    continue;
                made++;
                Rigidbody2D spun = debris.GetComponent<Rigidbody2D>();
                Vector3 p = debris.transform.position;
                Put("debris " + B(p.x) + " " + B(p.y) + " " + B(p.z) + " " + B(debris.transform.eulerAngles.z) + " " +
                    debris.gameObject.layer + " " + B(spun.angularVelocity) + " " + B(spun.mass) + " " +
                    B(Time.fixedDeltaTime));
            }
            Put("made " + made);
            Debug.Log("BreakablesProbe done");
        }
    }
}
