// Prints the managed particle and collision-event value types of the engine
// module as the runtime lays them out: the size, then each field's offset and
// size in declaration order (the format of ParticleRecordLayoutDump.cpp).
//
//     mono ParticleRecordLayout.exe VeltoEngine.dll
using System;
using System.Reflection;
using System.Runtime.InteropServices;

static class ParticleRecordLayout
{
    static void Print(Type type, string name)
    {
        Console.WriteLine(name + " " + Marshal.SizeOf(type));
        FieldInfo[] fields = type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic);
        Array.Sort(fields, (a, b) => a.MetadataToken.CompareTo(b.MetadataToken));
        foreach (FieldInfo field in fields)
            Console.WriteLine(Marshal.OffsetOf(type, field.Name) + " " + Marshal.SizeOf(field.FieldType));
    }

    static int Main(string[] args)
    {
        Assembly engine = Assembly.LoadFrom(args[0]);
        Type system = engine.GetType("VeltoEngine.ParticleSystem", true);
        Type particle = system.GetNestedType("Particle");
        Type collision = system.GetNestedType("CollisionEvent");
        // Blittable: the array elements scripts hand the engine have the same layout.
        if (particle.StructLayoutAttribute.Value != LayoutKind.Sequential ||
            collision.StructLayoutAttribute.Value != LayoutKind.Sequential)
        {
            Console.Error.WriteLine("a particle record is not sequential");
            return 1;
        }
        Print(particle, "Particle");
        Print(collision, "CollisionEvent");
        return 0;
    }
}
