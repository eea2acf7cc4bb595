using System.Globalization;
using VeltoEngine;

namespace PhysicsQueries
{
    /// Probes the query scene in its first fixed update, before any step:
    /// 300 seeded rays through Physics.Raycast (default and given masks, with
    /// and without a hit record), RaycastAll, Linecast and Collider.Raycast,
    /// and the bodies' mass properties; 150 seeded sphere casts (SphereCast
    /// and SphereCastAll) and 150 spheres through OverlapSphere and
    /// CheckSphere; 100 seeded capsule casts (CapsuleCast and
    /// CapsuleCastAll); 60 seeded sweeps of a hull body (SweepTest and
    /// SweepTestAll); then logs a damped body's velocities
    /// and an interpolated body's poses for 30 fixed steps and quits. The
    /// rays come from x' = (x * 1103515245 + 12345) mod 2^31 from seed 4049,
    /// each draw x' / 2^31; every ray is logged as cast.
    public class QueryProbe : MonoBehaviour
    {
        static readonly int[] Masks = {Physics.DefaultRaycastLayers, Physics.AllLayers, 1 << 8, (1 << 9) | 1, 1 << 2};

        uint state = 4049;
        int fixedUpdates;
        Collider[] colliders;

        float Next()
        {
            state = (state * 1103515245u + 12345u) & 0x7fffffffu;
            return state / 2147483648f;
        }

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static string V(Vector3 v)
        {
            return R(v.x) + " " + R(v.y) + " " + R(v.z);
        }

        static string Q(Quaternion q)
        {
            return R(q.x) + " " + R(q.y) + " " + R(q.z) + " " + R(q.w);
        }

        static string Hit(bool found, RaycastHit hit)
        {
            if (!found)
                return "none";
            Vector2 uv = hit.textureCoord;
            string body = hit.rigidbody != null ? hit.rigidbody.name : "-";
            return hit.collider.name + " " + body + " " + V(hit.point) + " " + V(hit.normal) + " " + R(hit.distance) +
                   " " + hit.triangleIndex + " " + R(uv.x) + " " + R(uv.y);
        }

        static Rigidbody Body(string name)
        {
            return GameObject.Find(name).GetComponent<Rigidbody>();
        }

        static void LogBody(Rigidbody body)
        {
            Debug.Log("body " + body.name + " " + R(body.mass) + " " + V(body.centerOfMass) + " " +
                      V(body.inertiaTensor) + " " + Q(body.inertiaTensorRotation) + " " + V(body.worldCenterOfMass));
        }

        void Cast(int i)
        {
            Vector3 origin = new Vector3(Next() * 28f - 14f, Next() * 28f - 14f, Next() * 28f - 14f);
            Vector3 target = new Vector3(Next() * 16f - 8f, Next() * 16f - 8f, Next() * 16f - 8f);
            Vector3 direction = (target - origin).normalized;
            float length = 5f + Next() * 25f;
            float distance = i % 3 == 0 ? float.PositiveInfinity : length;
            int mask = Masks[i % Masks.Length];
            Vector3 end = origin + direction * length;
            Debug.Log("query " + i + " ray " + V(origin) + " " + V(direction) + " " + R(distance) + " " + mask + " " +
                      V(end));
            RaycastHit hit;
            bool found = Physics.Raycast(origin, direction, out hit, distance);
            Debug.Log("query " + i + " raycast " + Hit(found, hit));
            found = Physics.Raycast(new Ray(origin, direction), out hit, distance, mask);
            Debug.Log("query " + i + " masked " + Hit(found, hit));
            Debug.Log("query " + i + " test " + (Physics.Raycast(origin, direction, distance, mask) ? "hit" : "none"));
            RaycastHit[] all = Physics.RaycastAll(origin, direction, distance, mask);
            string text = all.Length.ToString();
            foreach (RaycastHit each in all)
                text += " | " + Hit(true, each);
            Debug.Log("query " + i + " all " + text);
            found = Physics.Linecast(origin, end, out hit);
            Debug.Log("query " + i + " linecast " + Hit(found, hit));
            Collider collider = colliders[i % colliders.Length];
            found = collider.Raycast(new Ray(origin, direction), out hit, distance);
            Debug.Log("query " + i + " collider " + collider.name + " " + Hit(found, hit));
        }

        // Sphere casts drawn after the rays, as the rays are.
        void Sweep(int i)
        {
            Vector3 origin = new Vector3(Next() * 28f - 14f, Next() * 28f - 14f, Next() * 28f - 14f);
            Vector3 target = new Vector3(Next() * 16f - 8f, Next() * 16f - 8f, Next() * 16f - 8f);
            Vector3 direction = (target - origin).normalized;
            float radius = 0.2f + Next() * 1.3f;
            float distance = i % 3 == 0 ? float.PositiveInfinity : 5f + Next() * 25f;
            int mask = Masks[i % Masks.Length];
            Debug.Log("sweep " + i + " ray " + V(origin) + " " + V(direction) + " " + R(distance) + " " + mask + " " +
                      R(radius));
            RaycastHit hit;
            bool found = Physics.SphereCast(origin, radius, direction, out hit, distance, mask);
            Debug.Log("sweep " + i + " cast " + Hit(found, hit));
            RaycastHit[] all = Physics.SphereCastAll(new Ray(origin, direction), radius, distance, mask);
            string text = all.Length.ToString();
            foreach (RaycastHit each in all)
                text += " | " + Hit(true, each);
            Debug.Log("sweep " + i + " all " + text);
        }

        // Capsules of random axis, length and radius swept toward the middle.
        void CapsuleSweep(int i)
        {
            Vector3 centre = new Vector3(Next() * 28f - 14f, Next() * 28f - 14f, Next() * 28f - 14f);
            Vector3 axis = new Vector3(Next() * 2f - 1f, Next() * 2f - 1f, Next() * 2f - 1f).normalized;
            float half = 0.3f + Next() * 1.5f;
            Vector3 target = new Vector3(Next() * 16f - 8f, Next() * 16f - 8f, Next() * 16f - 8f);
            Vector3 direction = (target - centre).normalized;
            float radius = 0.2f + Next() * 0.8f;
            float distance = i % 3 == 0 ? float.PositiveInfinity : 5f + Next() * 25f;
            int mask = Masks[i % Masks.Length];
            Vector3 top = centre + axis * half;
            Vector3 bottom = centre - axis * half;
            Debug.Log("capsule " + i + " ray " + V(top) + " " + V(bottom) + " " + V(direction) + " " + R(distance) +
                      " " + mask + " " + R(radius));
            RaycastHit hit;
            bool found = Physics.CapsuleCast(top, bottom, radius, direction, out hit, distance, mask);
            Debug.Log("capsule " + i + " cast " + Hit(found, hit));
            RaycastHit[] all = Physics.CapsuleCastAll(top, bottom, radius, direction, distance, mask);
            string text = all.Length.ToString();
            foreach (RaycastHit each in all)
                text += " | " + Hit(true, each);
            Debug.Log("capsule " + i + " all " + text);
        }

        // The hull body placed at random poses and swept toward the middle by
        // SweepTest and SweepTestAll; the pose is logged as it was set.
        void HullSweep(int i, Rigidbody caster)
        {
            Vector3 centre = new Vector3(Next() * 28f - 14f, Next() * 28f - 14f, Next() * 28f - 14f);
            Quaternion turn = new Quaternion(Next() * 2f - 1f, Next() * 2f - 1f, Next() * 2f - 1f, Next() * 2f - 1f);
            float norm = (float)System.Math.Sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z + turn.w * turn.w);
            turn = new Quaternion(turn.x / norm, turn.y / norm, turn.z / norm, turn.w / norm);
            Vector3 target = new Vector3(Next() * 16f - 8f, Next() * 16f - 8f, Next() * 16f - 8f);
            Vector3 direction = (target - centre).normalized;
            float distance = i % 3 == 0 ? float.PositiveInfinity : 5f + Next() * 25f;
            caster.position = centre;
            caster.rotation = turn;
            Debug.Log("hull " + i + " ray " + V(caster.position) + " " + Q(caster.rotation) + " " + V(direction) + " " +
                      R(distance));
            RaycastHit hit;
            bool found = caster.SweepTest(direction, out hit, distance);
            Debug.Log("hull " + i + " cast " + Hit(found, hit));
            RaycastHit[] all = caster.SweepTestAll(direction, distance);
            string text = all.Length.ToString();
            foreach (RaycastHit each in all)
                text += " | " + Hit(true, each);
            Debug.Log("hull " + i + " all " + text);
        }

        // Spheres placed at random: the colliders they overlap, and the test.
        void Overlap(int i)
        {
            Vector3 centre = new Vector3(Next() * 20f - 10f, Next() * 20f - 10f, Next() * 20f - 10f);
            float radius = 0.3f + Next() * 2.7f;
            int mask = Masks[i % Masks.Length];
            Collider[] found = i % 2 == 0 ? Physics.OverlapSphere(centre, radius)
                                          : Physics.OverlapSphere(centre, radius, mask);
            string text = "overlap " + i + " sphere " + V(centre) + " " + R(radius) + " " +
                          (i % 2 == 0 ? Physics.AllLayers : mask) + " " + found.Length;
            foreach (Collider each in found)
                text += " " + each.name;
            Debug.Log(text);
            Debug.Log("overlap " + i + " check " + mask + " " +
                      (Physics.CheckSphere(centre, radius, mask) ? "hit" : "none"));
        }

        void Probe()
        {
            colliders = new Collider[ColliderNames.All.Length];
            for (int i = 0; i < colliders.Length; ++i)
                colliders[i] = GameObject.Find(ColliderNames.All[i]).GetComponent<Collider>();
            for (int i = 0; i < 300; ++i)
                Cast(i);
            for (int i = 0; i < 150; ++i)
                Sweep(i);
            for (int i = 0; i < 150; ++i)
                Overlap(i);
            for (int i = 0; i < 100; ++i)
                CapsuleSweep(i);
            Rigidbody caster = Body("Caster");
            Vector3 home = caster.position;
            for (int i = 0; i < 60; ++i)
                HullSweep(i, caster);
            caster.position = home;
            caster.rotation = Quaternion.identity;
            LogBody(Body("Compound"));
            Rigidbody lone = Body("Lone");
            LogBody(lone);
            lone.SetDensity(2f);
            Debug.Log("density Lone " + R(lone.mass));
            Rigidbody dragged = Body("Dragged");
            dragged.velocity = new Vector3(5f, -2f, 1f);
            dragged.angularVelocity = new Vector3(0f, 3f, 1f);
            Rigidbody glider = Body("Glider");
            glider.velocity = new Vector3(3f, 1f, 0f);
            glider.angularVelocity = new Vector3(0f, 2f, 1f);
        }

        // A fixed update runs before the step of its fixed step.
        void FixedUpdate()
        {
            int steps = fixedUpdates++;
            if (steps == 0)
                Probe();
            Rigidbody dragged = Body("Dragged");
            Debug.Log("drag " + steps + " " + V(dragged.velocity) + " " + V(dragged.angularVelocity));
            Rigidbody glider = Body("Glider");
            Debug.Log("fixed " + Time.frameCount + " " + V(glider.position) + " " + Q(glider.rotation));
            if (steps == 30)
            {
                Application.Quit();
                enabled = false;
            }
        }

        void Update()
        {
            if (fixedUpdates == 0)
                return;
            Rigidbody glider = Body("Glider");
            Debug.Log("interp " + Time.frameCount + " " + R(Time.time) + " " + R(Time.fixedTime) + " " +
                      R(Time.fixedDeltaTime) + " " + V(glider.transform.position) + " " + Q(glider.transform.rotation) +
                      " " + V(glider.position) + " " + Q(glider.rotation));
        }
    }
}
