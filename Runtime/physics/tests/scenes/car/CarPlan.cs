// Made by make_scenes.py from the same plan as car.json; do not edit.
using VeltoEngine;

namespace PhysicsCar
{
    static class CarPlan
    {
        public const int MotorFrom = 101;
        public const int MotorTo = 175;
        public const int BrakeFrom = 201;
        public const int BrakeTo = 275;
        public const int Launch = 276;
        public const int Last = 300;
        public const float MotorTorque = 400.0f;
        public const float BrakeTorque = 5000.0f;
        public static readonly Vector3 LaunchVelocity = new Vector3(0.0f, 6.0f, 0.0f);
        public static readonly string[] Wheels = { "FrontLeft", "FrontRight", "RearLeft", "RearRight" };
    }
}
