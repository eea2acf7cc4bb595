using System.Globalization;
using VeltoEngine;

namespace PhysicsCar
{
    /// Drives the car by the plan and logs, at each fixed step after setting
    /// the torques for the next one, "car <steps done> <position> <rotation x
    /// y z w> <velocity> <angular velocity>" and for every wheel "wheel <steps
    /// done> <name> <top> <isGrounded 0/1> <rpm> <motor torque> <brake
    /// torque>" followed by "hit <point> <normal> <forward> <sideways>
    /// <force> <forward slip> <sideways slip> <collider>" or "none" as
    /// GetGroundHit answers; the floats round-trip formatted; "car probe
    /// done" after the plan's last step.
    public class CarProbe : MonoBehaviour
    {
        int step;
        Rigidbody car;
        WheelCollider[] wheels;

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static string R(Vector3 v)
        {
            return R(v.x) + " " + R(v.y) + " " + R(v.z);
        }

        void Start()
        {
            car = GameObject.Find("Car").GetComponent<Rigidbody>();
            wheels = new WheelCollider[CarPlan.Wheels.Length];
            for (int i = 0; i < wheels.Length; ++i)
                wheels[i] = GameObject.Find(CarPlan.Wheels[i]).GetComponent<WheelCollider>();
        }

        void FixedUpdate()
        {
            if (step > CarPlan.Last)
                return;
            int next = step + 1;
            bool driven = next >= CarPlan.MotorFrom && next <= CarPlan.MotorTo;
            bool braked = next >= CarPlan.BrakeFrom && next <= CarPlan.BrakeTo;
            foreach (WheelCollider wheel in wheels)
            {
                wheel.motorTorque = driven ? CarPlan.MotorTorque : 0;
                wheel.brakeTorque = braked ? CarPlan.BrakeTorque : 0;
            }
            if (next == CarPlan.Launch)
                car.velocity = CarPlan.LaunchVelocity;
            Quaternion q = car.rotation;
            Debug.Log("car " + step + " " + R(car.position) + " " + R(q.x) + " " + R(q.y) + " " + R(q.z) + " " +
                      R(q.w) + " " + R(car.velocity) + " " + R(car.angularVelocity));
            foreach (WheelCollider wheel in wheels)
            {
                string line = "wheel " + step + " " + wheel.name + " " + R(wheel.transform.position) + " " +
                              (wheel.isGrounded ? "1" : "0") + " " + R(wheel.rpm) + " " + R(wheel.motorTorque) +
                              " " + R(wheel.brakeTorque);
                WheelHit hit;
                if (wheel.GetGroundHit(out hit))
                    line += " hit " + R(hit.point) + " " + R(hit.normal) + " " + R(hit.forwardDirection) + " " +
                            R(hit.sidewaysDirection) + " " + R(hit.force) + " " + R(hit.forwardSlip) + " " +
                            R(hit.sidewaysSlip) + " " + hit.collider.name;
                else
                    line += " none";
                Debug.Log(line);
            }
            if (step == CarPlan.Last)
                Debug.Log("car probe done");
            ++step;
        }
    }
}
