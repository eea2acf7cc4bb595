using System;
using System.Collections.Generic;
using System.Reflection;

/// The run-time-built accessors and the typed property delegates, checked
/// under plain mono over a class with a member of every primitive type.
public static class AccessorChecks
{
    public enum Mood { Calm, Bright }

    public struct Pair
    {
        public int first;
        public float second;
    }

    public class Holder
    {
        public sbyte int8;
        public bool flag;
        public byte uint8;
        public short int16;
        public ushort uint16;
        public char letter;
        public int int32;
        public uint uint32;
        public long int64;
        public ulong uint64;
        public float single;
        public double number;
        public string text;
        public Mood mood;
        public Pair pair;
        public readonly int fixedValue = 7;
        public const int Constant = 42;
        public static float shared;
        public Holder inner;

        float m_Speed;
        public float speed { get { return m_Speed; } set { m_Speed = value; } }
        public Pair pairProperty { get; set; }
        public string label { get; set; }
        public int readOnly { get { return 5; } }
        int m_WriteOnly;
        public int writeOnly { set { m_WriteOnly = value; } }
        public int writtenOnly { get { return m_WriteOnly; } }
        public static int counter { get; set; }
    }

    static readonly List<string> s_Failures = new List<string>();

    /// Runs every check; the failures, one line each.
    public static List<string> Run()
    {
        s_Failures.Clear();
        RoundTrips();
        CacheAndErrors();
        TypedMembers();
        return s_Failures;
    }

    static void Expect(bool condition, string what)
    {
        if (!condition)
            s_Failures.Add(what);
    }

    static IMemberAccessor AccessorOf(string name)
    {
        Type type = typeof(Holder);
        return AccessorCache.Get(type, name, type.GetProperty(name), type.GetField(name));
    }

    static void RoundTrips()
    {
        Holder holder = new Holder();
        object[][] cases = {
            new object[] {"int8", (sbyte)-5}, new object[] {"flag", true}, new object[] {"uint8", (byte)250},
            new object[] {"int16", (short)-30000}, new object[] {"uint16", (ushort)60000},
            new object[] {"letter", 'q'}, new object[] {"int32", -123456789}, new object[] {"uint32", 4000000000u},
            new object[] {"int64", -1234567890123L}, new object[] {"uint64", 18000000000000000000ul},
            new object[] {"single", 2.5f}, new object[] {"number", -0.125}, new object[] {"text", "tween"},
            new object[] {"mood", Mood.Bright}, new object[] {"pair", new Pair {first = 3, second = 0.5f}},
            new object[] {"shared", 9.75f}, new object[] {"speed", -4.25f},
            new object[] {"pairProperty", new Pair {first = -1, second = 8f}}, new object[] {"label", "text"},
            new object[] {"counter", 17},
        };
        foreach (object[] c in cases)
        {
            string name = (string)c[0];
            IMemberAccessor accessor = AccessorOf(name);
            try
            {
                accessor.Set(holder, c[1]);
                object back = accessor.Get(holder);
                Expect(Equals(back, c[1]), name + ": wrote " + c[1] + ", read " + back);
            }
            catch (Exception error)
            {
                s_Failures.Add(name + ": " + error.GetType().Name + ": " + error.Message);
            }
        }
        Expect(holder.uint8 == 250 && holder.speed == -4.25f && Holder.shared == 9.75f && holder.letter == 'q',
               "the members hold what the accessors wrote");
        Expect(Equals(AccessorOf("fixedValue").Get(holder), 7), "a read-only field reads");
        Expect(Equals(AccessorOf("Constant").Get(holder), 42), "a constant reads");
        Expect(Equals(AccessorOf("readOnly").Get(holder), 5), "a get-only property reads");
        AccessorOf("writeOnly").Set(holder, 11);
        Expect(holder.writtenOnly == 11, "a set-only property writes");
    }

    static void CacheAndErrors()
    {
        Type type = typeof(Holder);
        IMemberAccessor first = AccessorCache.Get(type, "speed", type.GetProperty("speed"), null);
        IMemberAccessor second = AccessorCache.Get(type, "speed", null, type.GetField("single"));
        Expect(ReferenceEquals(first, second), "one accessor per class and member name, whatever member is passed");
        Expect(first is PropertyAccessor && ((MemberAccessor)first).declaringType == type, "the property's accessor");

        ExpectAccessorError(() => AccessorOf("readOnly").Set(new Holder(), 1), "member cannot be written: readOnly");
        ExpectAccessorError(() => AccessorOf("fixedValue").Set(new Holder(), 1), "member cannot be written: fixedValue");
        ExpectAccessorError(() => AccessorOf("Constant").Set(new Holder(), 1), "member cannot be written: Constant");
        ExpectAccessorError(() => AccessorOf("writeOnly").Get(new Holder()), "member cannot be read: writeOnly");

        // A wrong value's type fails in the built code's cast.
        try
        {
            AccessorOf("int32").Set(new Holder(), 2.5f);
            s_Failures.Add("a float written into an int field was taken");
        }
        catch (InvalidCastException)
        {
        }

        // The chain reads the intermediate object through inner and writes through outer only.
        Holder outerHolder = new Holder();
        outerHolder.inner = new Holder();
        ChainedAccessor chained = new ChainedAccessor(AccessorOf("speed"), AccessorOf("inner"));
        chained.Set(outerHolder, 6.5f);
        Expect(outerHolder.inner.speed == 6.5f && outerHolder.speed == 0f, "a chained write reaches the inner object");
        Expect(Equals(chained.Get(outerHolder), 6.5f), "a chained read reaches the inner object");

        // Where the runtime builds no code, the accessor says so before it tries.
        AccessorCache.Clear();
        MemberAccessor.codeGenerationAvailable = false;
        ExpectAccessorError(() => AccessorOf("single").Get(new Holder()),
                            "run-time code generation is not available: single");
        MemberAccessor.codeGenerationAvailable = true;
        Expect(Equals(AccessorOf("single").Get(new Holder()), 0f), "the accessor builds once code generation is back");
        IMemberAccessor fresh = AccessorOf("speed");
        Expect(!ReferenceEquals(fresh, first), "a cleared cache makes new accessors");
    }

    static void ExpectAccessorError(Action action, string message)
    {
        try
        {
            action();
            s_Failures.Add("no error: expected \"" + message + "\"");
        }
        catch (AccessorException error)
        {
            Expect(error.Message == message, "expected \"" + message + "\", got \"" + error.Message + "\"");
        }
    }

    static void TypedMembers()
    {
        Type type = typeof(Holder);
        Holder holder = new Holder();
        TypedMember<float> speed = TypedMemberCache.Get(type, type.GetProperty("speed")) as TypedMember<float>;
        Expect(speed != null, "a float property binds as a typed member");
        if (speed != null)
        {
            speed.Set(holder, 3.25f);
            Expect(speed.Get(holder) == 3.25f && holder.speed == 3.25f, "the typed member reads what it wrote");
        }
        Expect(ReferenceEquals(TypedMemberCache.Get(type, type.GetProperty("speed")), speed), "one typed member per property");
        // The bound setter writes its own target only, whatever the cache shares.
        Holder other = new Holder();
        Action<float> setSpeed = speed != null ? speed.BindSetter(other) as Action<float> : null;
        Expect(setSpeed != null, "a float property's setter binds to a target");
        if (setSpeed != null)
        {
            setSpeed(7.5f);
            Expect(other.speed == 7.5f && holder.speed == 3.25f, "the bound setter writes its target and no other");
        }
        TypedMember<Pair> pair = TypedMemberCache.Get(type, type.GetProperty("pairProperty")) as TypedMember<Pair>;
        if (pair != null)
            pair.Set(holder, new Pair {first = 2, second = 1.5f});
        Expect(holder.pairProperty.first == 2, "a struct property binds as a typed member");
        Expect(TypedMemberCache.Get(type, type.GetProperty("counter")) == null, "a static property is left to reflection");
        TypedMember<int> readOnly = TypedMemberCache.Get(type, type.GetProperty("readOnly")) as TypedMember<int>;
        Expect(readOnly.BindSetter(holder) == null, "a get-only property binds no setter");
        try
        {
            readOnly.Set(holder, 3);
            s_Failures.Add("a get-only property was written");
        }
        catch (ArgumentException)
        {
        }
    }
}
