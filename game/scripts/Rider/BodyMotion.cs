using System.Collections.Generic;
using Enums;
using Game;
using Signals;
using View;
using VeltoEngine;

namespace Rider
{
    /// Drives the rider's 2D body in the fixed step: the jump and its hold,
    /// the boost, spins and the flips counted from the rotation tracker,
    /// self-righting in the air, the speed limits and the wheel motors, the
    /// ground check, the air time and the zone trigger. VornController calls
    /// its commands and listens to its events; it applies no force itself.
    public class BodyMotion : MonoBehaviour
    {
        public Rigidbody2D body;
        RotationTracker rotationSource;
        public List<Rigidbody2D> extraBodies = new List<Rigidbody2D>();
        public WheelJoint2D wheelJointA;
        public WheelJoint2D wheelJointB;
        public Transform groundProbe;

        public float tiltUpperLimit = 348f;
        public float tiltLowerLimit = 12f;
        public float maxSpeed = 90f;
        public float jumpImpulse = 1000f;
        public float jumpHoldForce = 280f;
        public float jumpHoldTime = 0.14f;
        public float boostTime = 0.4f;
        public float boostForce = 30f;
        public float minGroundSpeed = 35f;
        public float spinTorque = 6300f;
        public float spinWindow = 0.5f;
        /// Metres of free air straight below the board a spin needs: a rig
        /// turned over on the ground has no ground under its probe, and a
        /// spin there rolled it along the ground like a wheel, backwards and
        /// up into the air, for as long as the taps came.
        public float spinClearance = 2.5f;
        /// The self-righting torque in the air: the scene sets what turns its
        /// rig (board and wheels) back within the tilt limits in a few steps.
        public float uprightTorque = 200f;

        bool grounded;
        bool jumpHeld;
        bool boosting;
        int spinDirection;
        int flipCount;
        float jumpHoldTimer;
        float boostTimer;
        float spinTimer;
        float airTime;

        public readonly Signal AirTimeReported = new Signal(typeof(float));
        public readonly Signal PositionChanged = new Signal(typeof(Vector3));
        public readonly Signal VelocityChanged = new Signal(typeof(Vector2));
        public readonly Signal GroundedChanged = new Signal(typeof(bool));
        public readonly Signal SpinStarted = new Signal(typeof(int));
        public readonly Signal Landed = new Signal(typeof(float));
        public readonly Signal ZoneChanged = new Signal(typeof(ZoneState));
        public readonly Signal BoostChanged = new Signal(typeof(bool));
        public readonly Signal FlipCountChanged = new Signal(typeof(int));

        /// 1 while the rider is inside a zone, shared by every body.
        public static int ZoneMode;
        /// The body's position after the last fixed step.
        public static Vector3 BodyPosition;
        /// The body's rotation about the view axis, 0 to 360 degrees.
        public static float Tilt;

        const float kJumpHoldShare = 20f;
        const float kZoneJumpShare = 10f;
        const int kZoneTorqueLow = 35000;
        const int kZoneTorqueHigh = 75000;
        const float kAirTimeReported = 0.5f;
        const float kFinishedDrag = 4f;
        const float kFinishedMotorSpeed = 1.4f;
        const float kParkedDepth = -100000f;

        public bool Grounded { get { return grounded; } }
        public bool JumpHeld { get { return jumpHeld; } }
        public bool Boosting { get { return boosting; } }
        public Rigidbody2D Body { get { return body; } }

        void Awake()
        {
            rotationSource = GetComponent<RotationTracker>();
            body = GetComponent<Rigidbody2D>();
        }

        void FixedUpdate()
        {
            JumpHoldStep();
            BoostStep();
            FlipStep();
            UprightStep();
            SpeedControl();
            GroundCheck();
            AirTimeStep();
            VelocityChanged.Send(body.velocity);
            Vector3 position = body.position;
            PositionChanged.Send(position);
            BodyPosition = position;
        }

        public void Jump(bool pressed)
        {
            if (pressed == jumpHeld)
                return;
            if (pressed && grounded)
            {
                flipCount = 0;
                if (boosting)
                    EndBoost();
                Vector2 force = new Vector2(0f, jumpImpulse);
                if (ZoneMode == 1)
                {
                    body.AddTorque(VeltoEngine.Random.Range(kZoneTorqueLow, kZoneTorqueHigh));
                    force /= kZoneJumpShare;
                }
                body.AddForce(force);
                foreach (Rigidbody2D extra in extraBodies)
                    extra.AddForce(force);
                jumpHoldTimer = 0f;
                jumpHeld = true;
                return;
            }
            if (!pressed)
                jumpHeld = false;
        }

        /// Only in free air, and not while a spin runs: stacked spins added
        /// up their turn with every tap and never let the body come upright.
        public void StartSpin(int direction)
        {
            if (grounded || spinDirection != 0 || GroundWithin(spinClearance))
                return;
            spinTimer = 0f;
            spinDirection = direction;
            body.AddTorque(spinTorque * direction);
            SpinStarted.Send(direction);
        }

        public bool TryStartBoost()
        {
            if (boosting)
                return false;
            boostTimer = 0f;
            boosting = true;
            BoostChanged.Send(true);
            return true;
        }

        public void Reposition(Vector3 position)
        {
            StopHorizontal();
            body.position = position;
            body.rotation = 0f;
            body.transform.position = position;
            body.transform.rotation = Quaternion.identity;
        }

        /// Takes the rider out of play far below the level (on a death).
        public void Park()
        {
            Vector3 here = transform.position;
            transform.position = new Vector3(here.x, kParkedDepth, here.z);
            body.rotation = 0f;
            body.angularVelocity = 0f;
            jumpHeld = false;
            if (boosting)
                EndBoost();
            spinDirection = 0;
            airTime = 0f;
        }

        void OnTriggerEnter2D(Collider2D other)
        {
            if (!other.gameObject.CompareTag(Names.Tags.Zone))
                return;
            ZoneChanged.Send(ZoneState.Inside);
            ZoneMode = 1;
        }

        void OnTriggerExit2D(Collider2D other)
        {
            if (!other.gameObject.CompareTag(Names.Tags.Zone))
                return;
            ZoneChanged.Send(ZoneState.Outside);
            ZoneMode = 0;
        }

        void EndBoost()
        {
            boosting = false;
            BoostChanged.Send(false);
        }

        Vector2 BodyRight()
        {
            return body.GetRelativeVector(new Vector2(1f, 0f));
        }

        void JumpHoldStep()
        {
            if (!jumpHeld)
                return;
            Vector2 force = new Vector2(0f, jumpHoldForce);
            if (ZoneMode == 1)
                force /= kJumpHoldShare;
            body.AddForce(force / kJumpHoldShare);
            foreach (Rigidbody2D extra in extraBodies)
                extra.AddForce(force);
            jumpHoldTimer += Time.fixedDeltaTime;
            if (jumpHoldTimer > jumpHoldTime)
                jumpHeld = false;
        }

        void BoostStep()
        {
            if (!boosting)
                return;
            StopTurning();
            Vector2 right = BodyRight();
            body.AddForce(right * (boostForce * Mathf.Abs(flipCount) + 0.5f));
            foreach (Rigidbody2D extra in extraBodies)
                extra.AddForce(right * boostForce);
            boostTimer += Time.fixedDeltaTime;
            if (boostTimer > boostTime)
                EndBoost();
        }

        /// Stops the rig turning: the board's spin, and the wheels' swing
        /// about it, which the joints gave back to the board at once when
        /// only its own spin was stopped. Every body takes the rig's mean
        /// velocity, so its momentum is kept. Stopping the board alone each
        /// step, while the heavier wheels swung round it, pushed the rig
        /// up through the joints: a tumbling rider hovered for a minute.
        void StopTurning()
        {
            float mass = body.mass;
            Vector2 momentum = body.velocity * mass;
            foreach (Rigidbody2D extra in extraBodies)
            {
                mass += extra.mass;
                momentum += extra.velocity * extra.mass;
            }
            Vector2 mean = momentum / mass;
            body.velocity = mean;
            body.angularVelocity = 0f;
            foreach (Rigidbody2D extra in extraBodies)
                extra.velocity = mean;
        }

        void FlipStep()
        {
            if (spinDirection == 0)
                return;
            int flips = (int)rotationSource.totalAngle / RotationTracker.DegreesPerFlip;
            if (flips != flipCount && flips != 0)
            {
                flipCount = flips;
                FlipCountChanged.Send(flips);
            }
            spinTimer += Time.fixedDeltaTime;
            if (spinTimer > spinWindow)
                spinDirection = 0;
        }

        void UprightStep()
        {
            float angle = body.transform.eulerAngles.z;
            Tilt = angle;
            if (spinDirection != 0 || grounded)
                return;
            if (angle > 180f && angle < tiltUpperLimit)
            {
                StopTurning();
                body.AddTorque(uprightTorque);
            }
            else if (angle < 180f && angle > tiltLowerLimit)
            {
                StopTurning();
                body.AddTorque(-uprightTorque);
            }
        }

        void SpeedControl()
        {
            Vector2 velocity = body.velocity;
            if (GameController.IsFinished)
            {
                if (!grounded)
                    return;
                body.drag = kFinishedDrag;
                SetMotors(true);
                if (Mathf.Abs(velocity.x) > kFinishedMotorSpeed)
                    SetMotorSpeed(velocity.x);
                if (Mathf.Abs(velocity.x) > 0f)
                    body.velocity = new Vector2(0f, velocity.y);
                // The wheels stop with the board, or their joints would pull it on.
                foreach (Rigidbody2D extra in extraBodies)
                    extra.velocity = new Vector2(0f, extra.velocity.y);
                return;
            }
            if (GameController.IsRunning)
            {
                SetMotors(velocity.x < minGroundSpeed || ZoneMode == 1);
                // The top speed holds the whole rig: the board alone held
                // to it was pushed on by its boosted wheels through the joints.
                if (velocity.x > maxSpeed)
                    body.velocity = new Vector2(maxSpeed, velocity.y);
                foreach (Rigidbody2D extra in extraBodies)
                    if (extra.velocity.x > maxSpeed)
                        extra.velocity = new Vector2(maxSpeed, extra.velocity.y);
                // The whole rig keeps the least speed: the board alone set
                // to it ran ahead of its wheels each step and reared up on
                // them, and a board reared past 45 degrees lifted its
                // ground probe off the ground (a take-off at every bump).
                if (grounded && velocity.x < minGroundSpeed && ZoneMode != 1)
                {
                    body.velocity = new Vector2(minGroundSpeed, velocity.y);
                    foreach (Rigidbody2D extra in extraBodies)
                        if (extra.velocity.x < minGroundSpeed)
                            extra.velocity = new Vector2(minGroundSpeed, extra.velocity.y);
                }
                return;
            }
            StopHorizontal();
        }

        void StopHorizontal()
        {
            foreach (Rigidbody2D extra in extraBodies)
                extra.velocity = new Vector2(0f, extra.velocity.y);
            body.velocity = new Vector2(0f, body.velocity.y);
            SetMotors(false);
        }

        void SetMotorSpeed(float speed)
        {
            foreach (WheelJoint2D joint in new[] { wheelJointA, wheelJointB })
            {
                if (joint == null)
                    continue;
                JointMotor2D motor = joint.motor;
                motor.motorSpeed = speed;
                joint.motor = motor;
            }
        }

        void SetMotors(bool on)
        {
            if (wheelJointB != null)
                wheelJointB.useMotor = on;
            if (wheelJointA != null)
                wheelJointA.useMotor = on;
        }

        static int GroundMask()
        {
            return 1 << LayerMask.NameToLayer(Names.Layers.Ground);
        }

        /// Whether the ground lies within `depth` metres straight below the board.
        bool GroundWithin(float depth)
        {
            Vector2 from = body.position;
            return Physics2D.Linecast(from, from - new Vector2(0f, depth), GroundMask());
        }

        void GroundCheck()
        {
            bool hit = Physics2D.Linecast(body.position, groundProbe.position, GroundMask());
            if (hit != grounded)
            {
                if (hit)
                    Landed.Send(body.velocity.y);
                GroundedChanged.Send(hit);
                grounded = hit;
            }
            if (grounded)
                flipCount = 0;
        }

        void AirTimeStep()
        {
            if (grounded && airTime > kAirTimeReported)
            {
                AirTimeReported.Send(airTime);
                airTime = 0f;
            }
            else if (!grounded)
            {
                airTime += Time.fixedDeltaTime;
            }
        }
    }
}
