using System;
using System.Runtime.CompilerServices;
using VeltoEngine;

namespace BridgeTests
{
    /// What the invocation tests call: typed arguments in, a value out.
    public class Target
    {
        public int calls;

        public int Add(int a, int b) { return a + b; }
        public float Half(float value) { return value / 2.0f; }
        public bool Not(bool value) { return !value; }
        public string Concat(int number, string text) { return number + ":" + text; }
        public string Describe(Target other) { return other == null ? "null" : "target"; }
        public int Length(int[] values) { return values == null ? -1 : values.Length; }
        public int Count() { return ++calls; }
        public int Sum10(int a0, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9)
        {
            return a0 + a1 + a2 + a3 + a4 + a5 + a6 + a7 + a8 + a9;
        }
        public void Fail(string message) { Thrower.Throw(message); }
        public void FailNow() { Thrower.Throw("no arguments"); }
        public void FailWrapped()
        {
            try { Thrower.Throw("inner"); }
            catch (Exception e) { throw new ArgumentException("outer", e); }
        }
        public void FailWithCode(int code) { Thrower.Throw("code " + code); }
        public void FailWithFlag(bool flag) { Thrower.Throw("flag " + flag); }
        public void FailWithHalf(float value) { Thrower.Throw("half " + (value / 2.0f).ToString(System.Globalization.CultureInfo.InvariantCulture)); }
        public Target FailWithTarget(Target other) { Thrower.Throw("target " + (other == null)); return other; }
        public static int Answer() { return 42; }
        public static string Echo(string text) { return text; }
        public static void StaticFail() { Thrower.Throw("static failure"); }
        public virtual string Kind() { return "base"; }
        public void Generic<T>() { }
    }

    public class GenericTarget<T>
    {
        public void Update() { }
    }

    public class DerivedTarget : Target
    {
        public override string Kind() { return "derived"; }
        public void OwnMethod() { }
    }

    public class Unrelated
    {
    }

    static class Thrower
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        public static void Throw(string message)
        {
            throw new InvalidOperationException(message);
        }
    }

    /// Managed views of wrappers for the wrapper tests.
    public static class WrapperProbe
    {
        public static bool IsNull(VeltoEngine.Object o) { return o == null; }
        public static bool AreEqual(VeltoEngine.Object a, VeltoEngine.Object b) { return a == b; }
        public static int InstanceID(VeltoEngine.Object o) { return o.GetInstanceID(); }
        public static bool IsTrue(VeltoEngine.Object o) { return o; }
        public static VeltoEngine.Object MakeUnbound() { return new VeltoEngine.Object(); }
        public static int CountFound(Type type)
        {
            VeltoEngine.Object[] found = VeltoEngine.Object.FindObjectsOfType(type);
            return found == null ? -1 : found.Length;
        }
        public static void DestroyNow(VeltoEngine.Object o) { VeltoEngine.Object.Destroy(o); }
    }

    /// A managed face of a tracked native record: its first field holds the record.
    public class TrackedFace
    {
        IntPtr m_Record;
        public IntPtr Record { get { return m_Record; } }
    }

    public class NoFields
    {
    }
}
