using System.Collections.Generic;
using VeltoEngine;

namespace ObjectTests
{
    /// What the navigation tests ask of the script API, each probe answering
    /// in a list of numbers the test compares with the engine's own answers.
    public static class Probes
    {
        static void Add(List<float> values, Vector3 v)
        {
            values.Add(v.x);
            values.Add(v.y);
            values.Add(v.z);
        }

        static void Add(List<float> values, NavMeshHit hit, bool result)
        {
            values.Add(result ? 1f : 0f);
            values.Add(hit.hit ? 1f : 0f);
            Add(values, hit.position);
            Add(values, hit.normal);
            values.Add(hit.distance);
            values.Add(hit.mask);
        }

        /// Found, status, then each corner.
        public static float[] Path(Vector3 from, Vector3 to)
        {
            NavMeshPath path = new NavMeshPath();
            List<float> values = new List<float>();
            values.Add(NavMesh.CalculatePath(from, to, NavMesh.AllAreas, path) ? 1f : 0f);
            values.Add((float)path.status);
            foreach (Vector3 corner in path.corners)
                Add(values, corner);
            path.ClearCorners();
            values.Add(path.corners.Length);
            return values.ToArray();
        }

        /// A ray cast, a sampled position and the nearest edge, each its result and its record.
        public static float[] Hits(Vector3 from, Vector3 to)
        {
            List<float> values = new List<float>();
            NavMeshHit hit;
            bool result = NavMesh.Raycast(from, to, out hit, NavMesh.AllAreas);
            Add(values, hit, result);
            result = NavMesh.SamplePosition(to, out hit, 2f, NavMesh.AllAreas);
            Add(values, hit, result);
            result = NavMesh.FindClosestEdge(from, out hit, NavMesh.AllAreas);
            Add(values, hit, result);
            return values.ToArray();
        }

        /// The layer named "Jump", the cost of layer 3; then layer 4 costs 7.
        public static float[] Layers()
        {
            float[] values = { NavMesh.GetNavMeshLayerFromName("Jump"), NavMesh.GetNavMeshLayerFromName("none"),
                               NavMesh.GetLayerCost(3) };
            NavMesh.SetLayerCost(4, 7f);
            return values;
        }

        /// The triangulation's counts, its first vertex, its first triangle and layer.
        public static float[] Triangles()
        {
            NavMeshTriangulation triangulation = NavMesh.CalculateTriangulation();
            List<float> values = new List<float>();
            values.Add(triangulation.vertices.Length);
            values.Add(triangulation.indices.Length);
            values.Add(triangulation.layers.Length);
            if (triangulation.vertices.Length > 0)
            {
                Add(values, triangulation.vertices[0]);
                for (int i = 0; i < 3; ++i)
                    values.Add(triangulation.indices[i]);
                values.Add(triangulation.layers[0]);
            }
            Vector3[] vertices;
            int[] indices;
            NavMesh.Triangulate(out vertices, out indices);
            values.Add(vertices == null ? -1 : vertices.Length);
            return values.ToArray();
        }
            /// An obstacle's settings after a script sets them: radius, height,
        /// velocity, carving, move threshold.
        public static float[] Obstacle(NavMeshObstacle obstacle)
        {
            obstacle.radius = 0.75f;
            obstacle.velocity = new Vector3(1f, 0f, 2f);
            obstacle.carving = true;
            obstacle.carvingMoveThreshold = -1f;
            List<float> values = new List<float>();
            values.Add(obstacle.radius);
            values.Add(obstacle.height);
            Add(values, obstacle.velocity);
            values.Add(obstacle.carving ? 1f : 0f);
            values.Add(obstacle.carvingMoveThreshold);
            return values.ToArray();
        }

        /// An off-mesh link's settings after a script sets them: activated,
        /// occupied, cost, both ways, layer, auto update, and whether its ends
        /// read back as the transforms given.
        public static float[] Link(OffMeshLink link, Transform start, Transform end)
        {
            link.costOverride = 2.5f;
            link.biDirectional = false;
            link.autoUpdatePositions = true;
            link.startTransform = start;
            link.endTransform = end;
            link.navMeshLayer = 1;
            List<float> values = new List<float>();
            values.Add(link.activated ? 1f : 0f);
            values.Add(link.occupied ? 1f : 0f);
            values.Add(link.costOverride);
            values.Add(link.biDirectional ? 1f : 0f);
            values.Add(link.navMeshLayer);
            values.Add(link.autoUpdatePositions ? 1f : 0f);
            values.Add(link.startTransform == start ? 1f : 0f);
            values.Add(link.endTransform == end ? 1f : 0f);
            return values.ToArray();
        }

        /// What a call on a component whose engine object is gone raises.
        public static string AfterDestruction(NavMeshObstacle obstacle, OffMeshLink link)
        {
            string raised = "";
            try { float r = obstacle.radius; raised += "none " + r; }
            catch (System.NullReferenceException) { raised += "null reference"; }
            try { link.UpdatePositions(); raised += ", none"; }
            catch (System.NullReferenceException) { raised += ", null reference"; }
            return raised;
        }
            /// An agent's settings as scripts read them, then the speed after a
        /// script sets it below 0, its path status and remaining distance, and
        /// its link records (none valid, no component).
        public static float[] Agent(NavMeshAgent agent)
        {
            List<float> values = new List<float>();
            values.Add(agent.speed);
            values.Add(agent.radius);
            values.Add(agent.height);
            values.Add(agent.angularSpeed);
            values.Add(agent.acceleration);
            values.Add(agent.stoppingDistance);
            values.Add(agent.avoidancePriority);
            values.Add((float)agent.obstacleAvoidanceType);
            values.Add(agent.walkableMask);
            values.Add(agent.autoTraverseOffMeshLink && agent.autoBraking && agent.autoRepath ? 1f : 0f);
            values.Add(agent.updatePosition && agent.updateRotation ? 1f : 0f);
            agent.speed = -1f;
            values.Add(agent.speed);
            values.Add((float)agent.pathStatus);
            values.Add(agent.hasPath ? 1f : 0f);
            values.Add(agent.remainingDistance);
            OffMeshLinkData link = agent.currentOffMeshLinkData;
            values.Add(link.valid || agent.nextOffMeshLinkData.valid ? 1f : 0f);
            values.Add(link.offMeshLink == null ? 1f : 0f);
            return values.ToArray();
        }

    }
}
