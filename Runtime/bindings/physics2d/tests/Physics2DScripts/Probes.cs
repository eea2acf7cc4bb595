using System;
using System.Text;
using VeltoEngine;

namespace ObjectTests
{
    /// What the 2D physics tests ask of the script API, each probe answering
    /// in a line of text or a number.
    public static class Probes
    {
        static string F(float value)
        {
            return value.ToString("0.####", System.Globalization.CultureInfo.InvariantCulture);
        }

        static string V(Vector2 value)
        {
            return "(" + F(value.x) + ", " + F(value.y) + ")";
        }

        public static string EmptyQueries()
        {
            RaycastHit2D none = Physics2D.Raycast(new Vector2(100f, 100f), Vector2.right);
            RaycastHit2D[] all1 = Physics2D.RaycastAll(new Vector2(100f, 100f), Vector2.right);
            RaycastHit2D[] all2 = Physics2D.RaycastAll(new Vector2(100f, 100f), Vector2.right);
            Collider2D[] circles = Physics2D.OverlapCircleAll(new Vector2(100f, 100f), 1f);
            return (none ? "hit" : "none") + " " + (none.collider == null) + " " + F(none.fraction) + " " +
                   (none.rigidbody == null) + " " + (none.transform == null) + " " + none.CompareTo(none) + " " +
                   all1.Length + " " + ReferenceEquals(all1, all2) + " " + circles.Length + " " +
                   Physics2D.OverlapPointNonAlloc(Vector2.zero, null) + " " +
                   Physics2D.RaycastNonAlloc(Vector2.zero, Vector2.right, null);
        }

        public static string RaycastForms()
        {
            RaycastHit2D first = Physics2D.Raycast(new Vector2(0f, 10f), Vector2.right);
            RaycastHit2D full = Physics2D.Raycast(new Vector2(0f, 10f), Vector2.right, float.PositiveInfinity, -5,
                                                  float.NegativeInfinity, float.PositiveInfinity);
            RaycastHit2D[] three = new RaycastHit2D[3];
            int written = Physics2D.RaycastNonAlloc(new Vector2(0f, 10f), Vector2.right, three);
            RaycastHit2D[] all = Physics2D.RaycastAll(new Vector2(0f, 10f), Vector2.right, 100f);
            Array.Sort(all, (a, b) => b.CompareTo(a));
            return first.collider.name + " " + V(first.point) + " " + F(first.distance) + " " + F(first.fraction) + " " +
                   (first.collider == full.collider && first.fraction == full.fraction) + " " + written + " " +
                   three[2].collider.name + " " + all.Length + " " + all[0].collider.name + " " +
                   (first.rigidbody == null) + " " + first.transform.name;
        }

        public static long NonAllocBytes(int calls)
        {
            RaycastHit2D[] results = new RaycastHit2D[4];
            Collider2D[] colliders = new Collider2D[4];
            Vector2 origin = new Vector2(0f, 10f);
            Physics2D.RaycastNonAlloc(origin, Vector2.right, results);
            Physics2D.OverlapPointNonAlloc(new Vector2(3f, 10f), colliders);
            Physics2D.Raycast(origin, Vector2.right);
            long before = GC.GetTotalMemory(false);
            for (int i = 0; i < calls; ++i)
            {
                Physics2D.RaycastNonAlloc(origin, Vector2.right, results);
                Physics2D.Raycast(origin, Vector2.right);
                Physics2D.OverlapPointNonAlloc(new Vector2(3f, 10f), colliders);
            }
            return GC.GetTotalMemory(false) - before;
        }

        public static string Body(Rigidbody2D body)
        {
            body.gravityScale = 0f;
            Vector2 velocity = body.velocity;
            velocity.x = 5f;
            string untouched = V(body.velocity);
            body.velocity = velocity;
            body.AddForce(new Vector2(2f, 0f), ForceMode2D.Impulse);
            body.mass = 0f;
            body.angularVelocity = 90f;
            return untouched + " " + V(body.velocity) + " " + F(body.mass) + " " + F(body.angularVelocity) + " " +
                   V(body.GetRelativePoint(body.GetPoint(new Vector2(3f, 4f)))) + " " + body.IsAwake();
        }

        public static string InactiveBody(Rigidbody2D body)
        {
            return F(body.mass) + " " + F(body.inertia) + " " + V(body.GetPointVelocity(Vector2.one));
        }

        public static string DestroyedBody(Rigidbody2D body)
        {
            try
            {
                float mass = body.mass;
                return "read " + mass;
            }
            catch (NullReferenceException e)
            {
                return "NullReferenceException '" + e.Message + "'";
            }
        }

        public static string Colliders(EdgeCollider2D edge, PolygonCollider2D polygon)
        {
            StringBuilder text = new StringBuilder();
            edge.points = new Vector2[] { new Vector2(1f, 1f) };
            text.Append(edge.pointCount).Append(' ').Append(edge.edgeCount).Append(' ');
            Vector2[] points = edge.points;
            points[0] = new Vector2(9f, 9f);
            text.Append(V(edge.points[0])).Append(' ');
            polygon.pathCount = 2;
            try { polygon.GetPath(2); } catch (ArgumentException e) { text.Append(e.Message).Append(' '); }
            try { polygon.GetPath(-1); } catch (ArgumentException e) { text.Append(e.Message).Append(' '); }
            polygon.CreatePrimitive(2);
            polygon.CreatePrimitive(3, new Vector2(1f, 0f));
            polygon.CreatePrimitive(6);
            // Refused, leaving the hexagon as it is.
            polygon.CreatePrimitive(int.MaxValue);
            polygon.pathCount = int.MaxValue;
            text.Append(polygon.GetTotalPointCount()).Append(' ').Append(polygon.pathCount).Append(' ');
            polygon.points = new Vector2[] { new Vector2(-1f, -1f), new Vector2(1f, -1f), new Vector2(0f, 1f) };
            text.Append(polygon.pathCount).Append(' ').Append(polygon.shapeCount).Append(' ');
            text.Append(polygon.OverlapPoint(Vector2.zero)).Append(' ');
            polygon.sharedMaterial = null;
            text.Append(polygon.sharedMaterial == null).Append(' ');
            PhysicsMaterial2D material = new PhysicsMaterial2D();
            text.Append(F(material.friction)).Append(' ').Append(F(material.bounciness)).Append(' ');
            material.friction = 150000f;
            polygon.sharedMaterial = material;
            text.Append(F(polygon.sharedMaterial.friction));
            return text.ToString();
        }

        public static string Joints(HingeJoint2D hinge, WheelJoint2D wheel)
        {
            StringBuilder text = new StringBuilder();
            text.Append(hinge.limitState).Append(' ').Append(hinge.useMotor).Append(' ');
            JointMotor2D motor = hinge.motor;
            motor.motorSpeed = 45f;
            hinge.motor = motor;
            text.Append(hinge.useMotor).Append(' ').Append(F(hinge.motor.motorSpeed)).Append(' ');
            text.Append(F(hinge.motor.maximumMotorForce)).Append(' ');
            text.Append(V(hinge.GetReactionForce(0f))).Append(' ').Append(F(hinge.GetMotorTorque(0f))).Append(' ');
            JointAngleLimits2D limits = hinge.limits;
            limits.upperAngle = 30f;
            hinge.limits = limits;
            text.Append(F(hinge.limits.lowerAngle)).Append(' ').Append(F(hinge.limits.upperAngle)).Append(' ');
            JointSuspension2D suspension = wheel.suspension;
            text.Append(F(suspension.dampingRatio)).Append(' ').Append(F(suspension.frequency)).Append(' ')
                .Append(F(suspension.angle)).Append(' ');
            JointMotor2D wheelMotor = wheel.motor;
            wheelMotor.motorSpeed = -360f;
            wheel.motor = wheelMotor;
            text.Append(wheel.useMotor).Append(' ').Append(F(wheel.motor.motorSpeed));
            return text.ToString();
        }

        public static string Settings()
        {
            Physics2D.velocityIterations = 0;
            Physics2D.maxRotationSpeed = 0f;
            Physics2D.IgnoreLayerCollision(8, 9);
            Physics2D.gravity = new Vector2(0f, -20f);
            Physics2D.IgnoreCollision(null, null);
            string text = Physics2D.velocityIterations + " " + F(Physics2D.maxRotationSpeed) + " " +
                          Physics2D.GetIgnoreLayerCollision(9, 8) + " " + V(Physics2D.gravity) + " " +
                          Physics2D.GetIgnoreCollision(null, null) + " " + Physics2D.GetIgnoreLayerCollision(3, 40);
            Physics2D.IgnoreLayerCollision(8, 9, false);
            Physics2D.gravity = new Vector2(0f, -9.81f);
            Physics2D.velocityIterations = 8;
            return text;
        }

        public static string Hold(GameObject[] objects, Rigidbody2D alreadyKinematic, Rigidbody2D dynamic)
        {
            Physics2D.HoldBodiesKinematic(true, objects);
            string first = alreadyKinematic.isKinematic + " " + dynamic.isKinematic;
            Physics2D.HoldBodiesKinematic(true, objects);
            string second = alreadyKinematic.isKinematic + " " + dynamic.isKinematic;
            Physics2D.HoldBodiesKinematic(false, objects);
            return first + " " + second + " " + alreadyKinematic.isKinematic + " " + dynamic.isKinematic;
        }
    }
}
