using System.Globalization;
using VeltoEngine;

namespace Physics2DQueries
{
    /// Casts 200 seeded rays and segments into the query scene once its
    /// colliders exist and prints every answer, then quits. The rays come
    /// from the generator the oracle replays: x' = (x * 1103515245 + 12345)
    /// mod 2^31 from seed 2024, each draw x' / 2^31.
    public class QueryProbe : MonoBehaviour
    {
        uint state = 2024;

        float Next()
        {
            state = (state * 1103515245u + 12345u) & 0x7fffffffu;
            return state / 2147483648f;
        }

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static string Hit(RaycastHit2D hit)
        {
            if (!hit)
                return "none";
            return hit.collider.name + " " + R(hit.point.x) + " " + R(hit.point.y) + " " + R(hit.normal.x) + " " +
                   R(hit.normal.y) + " " + R(hit.fraction) + " " + R(hit.distance);
        }

        static string Hits(RaycastHit2D[] hits, int count)
        {
            string text = count.ToString();
            for (int i = 0; i < count; ++i)
                text += " | " + Hit(hits[i]);
            return text;
        }

        void FixedUpdate()
        {
            RaycastHit2D[] three = new RaycastHit2D[3];
            for (int i = 0; i < 200; ++i)
            {
                Vector2 origin = new Vector2(Next() * 24f - 12f, Next() * 16f - 8f);
                float angle = Next() * 6.2831853f;
                Vector2 direction = new Vector2(Mathf.Cos(angle), Mathf.Sin(angle));
                float length = 5f + Next() * 20f;
                float distance = i % 2 == 0 ? float.PositiveInfinity : length;
                Debug.Log("query " + i + " ray " + R(origin.x) + " " + R(origin.y) + " " + R(direction.x) + " " +
                          R(direction.y) + " " + R(distance) + " " + R(length));
                Debug.Log("query " + i + " raycast " + Hit(Physics2D.Raycast(origin, direction, distance)));
                RaycastHit2D[] all = Physics2D.RaycastAll(origin, direction, distance);
                Debug.Log("query " + i + " all " + Hits(all, all.Length));
                int written = Physics2D.RaycastNonAlloc(origin, direction, three, distance);
                Debug.Log("query " + i + " nonalloc " + Hits(three, written));
                Debug.Log("query " + i + " linecast " + Hit(Physics2D.Linecast(origin, origin + direction * length)));
                Debug.Log("query " + i + " circlecast " + Hit(Physics2D.CircleCast(origin, 0.25f, direction, length)));
            }
            Debug.Log("query zero " + Hit(Physics2D.Raycast(new Vector2(0.5f, 0.25f), Vector2.zero)));
            Collider2D[] stack = Physics2D.OverlapPointAll(new Vector2(-9f, 0f));
            string names = "";
            foreach (Collider2D collider in stack)
                names += " " + collider.name;
            Debug.Log("query overlap" + names);
            RaycastHit2D[] through = Physics2D.GetRayIntersectionAll(new Ray(new Vector3(-9f, 0f, -10f), Vector3.forward));
            names = "";
            foreach (RaycastHit2D hit in through)
                names += " " + hit.collider.name;
            Debug.Log("query intersection" + names);
            Application.Quit();
            enabled = false;
        }
    }
}
