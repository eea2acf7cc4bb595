// Made by make_animator_scenes.py from the test controller's timeline; do not edit.
namespace AnimatorFsm
{
    static class FsmTimeline
    {
        public const int Frames = 600;
        public static readonly Command[] Commands =
        {
            new Command { Frame = 10, Verb = "float", Name = "Speed", Float = 0.3f },
            new Command { Frame = 40, Verb = "float", Name = "Speed", Float = 0.8f },
            new Command { Frame = 40, Verb = "float", Name = "X", Float = 0.4f },
            new Command { Frame = 40, Verb = "float", Name = "Y", Float = 0.2f },
            new Command { Frame = 70, Verb = "int", Name = "Mode", Int = 1 },
            new Command { Frame = 75, Verb = "float", Name = "Speed", Float = 1.6f },
            new Command { Frame = 100, Verb = "float", Name = "X", Float = -0.6f },
            new Command { Frame = 100, Verb = "float", Name = "Y", Float = 0.7f },
            new Command { Frame = 120, Verb = "int", Name = "Mode", Int = 0 },
            new Command { Frame = 135, Verb = "trigger", Name = "Jump", Bool = true },
            new Command { Frame = 150, Verb = "int", Name = "Gear", Int = 1 },
            new Command { Frame = 190, Verb = "float", Name = "Speed", Float = 0.05f },
            new Command { Frame = 199, Verb = "rate", Int = 30 },
            new Command { Frame = 205, Verb = "bool", Name = "Grounded", Bool = false },
            new Command { Frame = 215, Verb = "bool", Name = "Grounded", Bool = true },
            new Command { Frame = 230, Verb = "float", Name = "Speed", Float = 2.5f },
            new Command { Frame = 230, Verb = "int", Name = "Mode", Int = 2 },
            new Command { Frame = 250, Verb = "goto", Name = "Land", Float = 0.3f, Int = 0, Time = 0.2f },
            new Command { Frame = 259, Verb = "rate", Int = 60 },
            new Command { Frame = 262, Verb = "int", Name = "Gear", Int = 4 },
            new Command { Frame = 280, Verb = "int", Name = "Gear", Int = 0 },
            new Command { Frame = 300, Verb = "trigger", Name = "Jump", Bool = true },
            new Command { Frame = 300, Verb = "timeScale", Float = 0.5f },
            new Command { Frame = 302, Verb = "trigger", Name = "Jump", Bool = true },
            new Command { Frame = 330, Verb = "goto", Name = "Nowhere", Float = 0.2f, Int = 0, Time = 0.0f },
            new Command { Frame = 345, Verb = "float", Name = "Speed", Float = 0.6f },
            new Command { Frame = 345, Verb = "int", Name = "Mode", Int = 1 },
            new Command { Frame = 360, Verb = "int", Name = "Gear", Int = 3 },
            new Command { Frame = 380, Verb = "int", Name = "Gear", Int = -1 },
            new Command { Frame = 385, Verb = "int", Name = "Gear", Int = 0 },
            new Command { Frame = 400, Verb = "goto", Name = "Strafe", Float = 0.25f, Int = 0, Time = 0.5f },
            new Command { Frame = 420, Verb = "goto", Name = "Wave", Float = 0.0f, Int = 1, Time = 0.0f },
            new Command { Frame = 450, Verb = "float", Name = "Speed", Float = 0.0f },
            new Command { Frame = 450, Verb = "int", Name = "Mode", Int = 0 },
            new Command { Frame = 470, Verb = "trigger", Name = "Jump", Bool = true },
            new Command { Frame = 500, Verb = "goto", Name = "Idle", Float = 0.3f, Int = 0, Time = 0.0f },
            new Command { Frame = 520, Verb = "float", Name = "X", Float = 0.0f },
            new Command { Frame = 520, Verb = "float", Name = "Y", Float = 0.0f },
            new Command { Frame = 520, Verb = "float", Name = "Speed", Float = 1.0f },
            new Command { Frame = 560, Verb = "int", Name = "Gear", Int = 1 },
            new Command { Frame = 580, Verb = "bool", Name = "Grounded", Bool = false },
        };
    }
}
