using System;
using System.Collections.Generic;

/// The loop time's remainder over totals where a quotient's rounding, the
/// loop limit or an odd duration could make it part from the runtime's %,
/// written one line each as bits for ease_table.py:
///     remainder TOTAL DURATION RESULT
/// (total and duration as float bits, the result as double bits).
public static class RemainderLines
{
    static readonly float[] s_Durations = {
        1f, 0.3f, 1f / 60f, 0.1f, 2.5f, 1e-3f, 7.77f, 3.4e-5f, 123.456f, 16777215f, -1f, 0f, float.NaN,
        float.PositiveInfinity,
    };
    static readonly int[] s_Loops = {1, 2, 3, 7, 60, 1000, 1 << 20, 1 << 24, (1 << 29) - 64, 1 << 29, 1 << 30};

    public static List<string> Lines()
    {
        List<string> lines = new List<string>();
        foreach (float duration in s_Durations)
        {
            foreach (int loops in s_Loops)
            {
                float total = duration * loops;
                for (int step = -2; step <= 2; ++step)
                    Add(lines, Step(total, step), duration);
            }
            // A tween's clock as a frame adds to it.
            float clock = 0f;
            for (int frame = 0; frame < 2000; ++frame)
            {
                clock += 1f / 60f;
                Add(lines, clock, duration);
            }
            foreach (float total in new[] {0f, -0f, -0.5f, 0.25f, float.NaN, float.PositiveInfinity, float.MaxValue})
                Add(lines, total, duration);
        }
        return lines;
    }

    /// value moved by steps units in the last place.
    static float Step(float value, int steps)
    {
        int bits = BitConverter.ToInt32(BitConverter.GetBytes(value), 0);
        return BitConverter.ToSingle(BitConverter.GetBytes(bits + steps), 0);
    }

    static void Add(List<string> lines, float total, float duration)
    {
        double rest = LoopTime.Remainder(total, duration);
        lines.Add(string.Format("remainder {0:x8} {1:x8} {2:x16}", BitConverter.ToUInt32(BitConverter.GetBytes(total), 0),
                                BitConverter.ToUInt32(BitConverter.GetBytes(duration), 0),
                                BitConverter.DoubleToInt64Bits(rest)));
    }
}
