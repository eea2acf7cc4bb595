// Reflects over the engine module that mcs built, lists every member marked
// as an internal call under the name the runtime binds it by, and checks the
// list against the host's table of registered names:
//
//     mono InternalCallAudit.exe VeltoEngine.dll TABLE EXPECTED-COUNTS
//
// TABLE: one registered name a line, as the host hands them to the runtime.
// EXPECTED-COUNTS: "Class count" lines, the calls a class must have.
// Fails when a name is registered twice, when a declared call is not
// registered, or when a listed class has another number of calls in the
// module or in the table. Prints every finding, then a summary.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;

static class InternalCallAudit
{
    const BindingFlags kAllMembers = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance |
                                     BindingFlags.Static | BindingFlags.DeclaredOnly;

    /// "Namespace.Class::member", nested classes joined with "/".
    static string CallName(MethodBase method)
    {
        Type type = method.DeclaringType;
        string typeName = type.Name;
        for (Type outer = type.DeclaringType; outer != null; outer = outer.DeclaringType)
        {
            typeName = outer.Name + "/" + typeName;
            type = outer;
        }
        string prefix = string.IsNullOrEmpty(type.Namespace) ? "" : type.Namespace + ".";
        return prefix + typeName + "::" + method.Name;
    }

    static string ClassOf(string callName)
    {
        string type = callName.Substring(0, callName.IndexOf("::", StringComparison.Ordinal));
        int dot = type.LastIndexOf('.');
        return dot < 0 ? type : type.Substring(dot + 1);
    }

    static IEnumerable<Type> TypesOf(Assembly assembly)
    {
        try
        {
            return assembly.GetTypes();
        }
        catch (ReflectionTypeLoadException e)
        {
            return e.Types.Where(t => t != null);
        }
    }

    static int Main(string[] args)
    {
        if (args.Length != 3)
        {
            Console.Error.WriteLine("usage: InternalCallAudit.exe ASSEMBLY TABLE EXPECTED-COUNTS");
            return 2;
        }
        Assembly module = Assembly.LoadFrom(args[0]);
        // Overloads of one member bind to one registered name.
        SortedSet<string> declared = new SortedSet<string>(StringComparer.Ordinal);
        foreach (Type type in TypesOf(module))
        {
            foreach (MethodBase method in type.GetMethods(kAllMembers).Cast<MethodBase>()
                                              .Concat(type.GetConstructors(kAllMembers)))
            {
                if ((method.GetMethodImplementationFlags() & MethodImplAttributes.InternalCall) != 0)
                    declared.Add(CallName(method));
            }
        }

        string[] table = File.ReadAllLines(args[1]).Where(line => line.Length != 0).ToArray();
        int faults = 0;
        foreach (var twice in table.GroupBy(name => name).Where(group => group.Count() > 1))
        {
            Console.WriteLine("registered " + twice.Count() + " times: " + twice.Key);
            ++faults;
        }
        HashSet<string> registered = new HashSet<string>(table, StringComparer.Ordinal);
        foreach (string name in declared.Where(name => !registered.Contains(name)))
        {
            Console.WriteLine("declared, not registered: " + name);
            ++faults;
        }

        int checkedClasses = 0;
        foreach (string line in File.ReadAllLines(args[2]))
        {
            string[] words = line.Split(new[] { ' ', '\t' }, StringSplitOptions.RemoveEmptyEntries);
            if (words.Length == 0 || words[0].StartsWith("#", StringComparison.Ordinal))
                continue;
            string className = words[0];
            int expected = int.Parse(words[1], System.Globalization.CultureInfo.InvariantCulture);
            int inModule = declared.Count(name => ClassOf(name) == className);
            int inTable = registered.Count(name => name.StartsWith("VeltoEngine.", StringComparison.Ordinal) &&
                                                   ClassOf(name) == className);
            if (inModule != expected || inTable != expected)
            {
                Console.WriteLine(className + ": " + inModule + " declared, " + inTable + " registered, " + expected +
                                  " expected");
                ++faults;
            }
            ++checkedClasses;
        }

        Console.WriteLine(declared.Count + " internal calls declared, " + table.Length + " registered, " +
                          checkedClasses + " classes counted, " + faults + " faults");
        return faults == 0 ? 0 : 1;
    }
}
