using System.Globalization;
using System.Text;
using VeltoEngine;

namespace NavigationScenes
{
    /// One of the plan's orders: at the frame, SetDestination(value) on the
    /// named agent, the named link switched off or on, the named object
    /// moved to value ("move"), the path from the last "path from" value to
    /// this one logged ("path to"), or the mesh's triangles logged.
    struct Order
    {
        public int frame;
        public string name;
        public string kind;
        public Vector3 value;

        public Order(int frame, string name, string kind, Vector3 value)
        {
            this.frame = frame;
            this.name = name;
            this.kind = kind;
            this.value = value;
        }
    }

    /// Gives the plan's orders and logs, every frame after the navigation
    /// step, one line an agent in the plan's order: "a <frame> <index>
    /// <position x y z> <velocity x y z> <rotation y w> <on a link 0|1>",
    /// then "o <frame> <x y z>" for the walking obstacle and "l <frame>
    /// <occupied 0|1> <activated 0|1>" for the link and "t <frame> <delta
    /// time>", the floats
    /// round-trip formatted; "agent probe done" after the last frame.
    /// The obstacle walks between its two ends at its speed, its velocity
    /// told to the crowd.
    public class AgentProbe : MonoBehaviour
    {
        int frame;
        float travelled;
        Vector3 pathFrom;
        NavMeshAgent[] agents;
        NavMeshObstacle mover;
        OffMeshLink link;
        readonly StringBuilder line = new StringBuilder(4096);

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            agents = new NavMeshAgent[ScenePlan.Agents.Length];
            pathFrom = Vector3.zero;
            for (int i = 0; i < agents.Length; ++i)
                agents[i] = GameObject.Find(ScenePlan.Agents[i]).GetComponent<NavMeshAgent>();
            if (ScenePlan.Mover != null)
                mover = GameObject.Find(ScenePlan.Mover).GetComponent<NavMeshObstacle>();
            GameObject holder = GameObject.Find("Link");
            if (holder != null)
                link = holder.GetComponent<OffMeshLink>();
        }

        void Update()
        {
            ++frame;
            foreach (Order order in ScenePlan.Orders)
            {
                if (order.frame != frame)
                    continue;
                if (order.kind == "destination")
                    GameObject.Find(order.name).GetComponent<NavMeshAgent>().SetDestination(order.value);
                else if (order.kind == "move")
                    GameObject.Find(order.name).transform.position = order.value;
                else if (order.kind == "path from")
                    pathFrom = order.value;
                else if (order.kind == "path to")
                    LogPath(order.value);
                else if (order.kind == "triangles")
                    LogTriangles();
                else
                    link.activated = order.kind == "link on";
            }
            if (mover != null)
                WalkTheMover();
        }

        void LogPath(Vector3 to)
        {
            NavMeshPath path = new NavMeshPath();
            NavMesh.CalculatePath(pathFrom, to, -1, path);
            Vector3[] corners = path.corners;
            line.Length = 0;
            line.Append("p ").Append(frame).Append(' ').Append((int)path.status).Append(' ').Append(corners.Length);
            foreach (Vector3 c in corners)
                line.Append(' ').Append(R(c.x)).Append(' ').Append(R(c.y)).Append(' ').Append(R(c.z));
            Debug.Log(line.ToString());
        }

        void LogTriangles()
        {
            NavMeshTriangulation triangulation = NavMesh.CalculateTriangulation();
            for (int i = 0; i + 2 < triangulation.indices.Length; i += 3)
            {
                line.Length = 0;
                line.Append("w ").Append(frame);
                for (int k = 0; k < 3; ++k)
                {
                    Vector3 v = triangulation.vertices[triangulation.indices[i + k]];
                    line.Append(' ').Append(R(v.x)).Append(' ').Append(R(v.y)).Append(' ').Append(R(v.z));
                }
                Debug.Log(line.ToString());
            }
        }

        // Up and down between the ends, the position a function of the frame.
        void WalkTheMover()
        {
            Vector3 span = ScenePlan.MoverTo - ScenePlan.MoverFrom;
            float length = span.magnitude;
            travelled += ScenePlan.MoverSpeed * Time.deltaTime;
            float phase = travelled % (2.0f * length);
            bool back = phase > length;
            float along = back ? 2.0f * length - phase : phase;
            Vector3 direction = span / length;
            mover.transform.position = ScenePlan.MoverFrom + direction * along;
            mover.velocity = direction * (back ? -ScenePlan.MoverSpeed : ScenePlan.MoverSpeed);
        }

        void LateUpdate()
        {
            if (frame > ScenePlan.Frames)
                return;
            for (int i = 0; i < agents.Length; ++i)
            {
                Vector3 p = agents[i].transform.position;
                Vector3 v = agents[i].velocity;
                Quaternion q = agents[i].transform.rotation;
                line.Length = 0;
                line.Append("a ").Append(frame).Append(' ').Append(i).Append(' ')
                    .Append(R(p.x)).Append(' ').Append(R(p.y)).Append(' ').Append(R(p.z)).Append(' ')
                    .Append(R(v.x)).Append(' ').Append(R(v.y)).Append(' ').Append(R(v.z)).Append(' ')
                    .Append(R(q.y)).Append(' ').Append(R(q.w)).Append(' ')
                    .Append(agents[i].isOnOffMeshLink ? '1' : '0');
                Debug.Log(line.ToString());
            }
            if (mover != null)
            {
                Vector3 p = mover.transform.position;
                Debug.Log("o " + frame + " " + R(p.x) + " " + R(p.y) + " " + R(p.z));
            }
            if (link != null)
                Debug.Log("l " + frame + " " + (link.occupied ? 1 : 0) + " " + (link.activated ? 1 : 0));
            Debug.Log("t " + frame + " " + R(Time.deltaTime));
            if (frame == ScenePlan.Frames)
                Debug.Log("agent probe done");
        }
    }
}
