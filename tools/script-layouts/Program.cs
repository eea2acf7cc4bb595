using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;

namespace ScriptLayouts
{
    // Lists every script class of a Managed folder (MonoBehaviour and
    // ScriptableObject classes) with the fields the engine serializes for it,
    // in stream order, and the script classes its code makes at run time.
    //
    //     mono script-layouts.exe MANAGED_FOLDER OUTPUT.json
    //
    // The engine module is VeltoEngine.dll of that folder; every assembly of
    // the folder counts as a loaded script image. With --calls, prints every
    // call that the named classes' code makes, walked within one assembly of
    // the folder (its calls out of it are listed, not followed):
    //
    //     mono script-layouts.exe --calls MANAGED_FOLDER ASSEMBLY.dll CLASS...
    static class Program
    {
        const string EngineAssembly = "VeltoEngine";
        const string EditorAssembly = "VeltoEditor";

        static int Main(string[] args)
        {
            bool calls = args.Length >= 4 && args[0] == "--calls";
            if (args.Length != 2 && !calls)
            {
                Console.Error.WriteLine("usage: script-layouts.exe MANAGED_FOLDER OUTPUT.json\n" +
                                        "       script-layouts.exe --calls MANAGED_FOLDER ASSEMBLY.dll CLASS...");
                return 2;
            }
            string folder = Path.GetFullPath(args[calls ? 1 : 0]);
            if (!Directory.Exists(folder))
            {
                Console.Error.WriteLine("ScriptLayouts: no folder " + folder);
                return 1;
            }
            AppDomain.CurrentDomain.AssemblyResolve += (sender, asked) =>
            {
                string path = Path.Combine(folder, new AssemblyName(asked.Name).Name + ".dll");
                return File.Exists(path) ? Assembly.LoadFrom(path) : null;
            };
            var assemblies = Directory.GetFiles(folder, "*.dll").OrderBy(p => p, StringComparer.Ordinal)
                                      .Select(Assembly.LoadFrom).ToList();
            Assembly engineModule = assemblies.FirstOrDefault(a => a.GetName().Name == EngineAssembly);
            if (engineModule == null)
            {
                Console.Error.WriteLine("ScriptLayouts: no " + EngineAssembly + ".dll in " + folder);
                return 1;
            }
            var engine = new EngineTypes(engineModule);
            if (calls)
                return ListCalls(engine, assemblies, args[2], args.Skip(3));
            var scripts = new List<Type>();
            foreach (Assembly assembly in assemblies)
                scripts.AddRange(TypesOf(assembly).Where(t => engine.ScriptKind(t) != null));
            scripts.Sort((a, b) => string.CompareOrdinal(Identity(a), Identity(b)));

            var selection = new FieldSelection(engine, assemblies);
            var followed = assemblies.Where(a => a.GetName().Name != EngineAssembly && a.GetName().Name != EditorAssembly);
            var walk = new CreationWalk(engine, followed, scripts);
            var classes = new List<Json>();
            foreach (Type script in scripts)
            {
                var entry = new Json();
                entry.Set("assembly", Path.GetFileName(script.Assembly.Location));
                entry.Set("namespace", script.Namespace ?? "");
                entry.Set("name", script.Name);
                entry.Set("fullName", script.FullName);
                entry.Set("kind", engine.ScriptKind(script));
                entry.Set("abstract", script.IsAbstract);
                entry.Set("fields", selection.Fields(script, 0));
                entry.Set("creates", walk.MadeBy(script).Where(t => engine.ScriptKind(t) != null)
                                         .Select(Identity).Distinct().ToList());
                classes.Add(entry);
            }
            var document = new Json();
            document.Set("assemblies", assemblies.Select(a => Path.GetFileName(a.Location)).ToList());
            document.Set("classes", classes);
            document.Set("errors", selection.Errors.Concat(walk.Errors).Distinct().ToList());
            File.WriteAllText(args[1], document.ToString());
            foreach (string error in selection.Errors.Concat(walk.Errors).Distinct())
                Console.Error.WriteLine("ScriptLayouts: " + error);
            return 0;
        }

        static int ListCalls(EngineTypes engine, List<Assembly> assemblies, string file, IEnumerable<string> classes)
        {
            Assembly walked = assemblies.FirstOrDefault(a => Path.GetFileName(a.Location) == file);
            if (walked == null)
            {
                Console.Error.WriteLine("ScriptLayouts: no " + file + " in the folder");
                return 1;
            }
            var walk = new CreationWalk(engine, new[] { walked }, new Type[0]);
            foreach (string name in classes)
            {
                Type type = walked.GetType(name);
                if (type == null)
                {
                    Console.Error.WriteLine("ScriptLayouts: " + file + " has no class " + name);
                    return 1;
                }
                foreach (string call in walk.CallsOf(type))
                    Console.WriteLine(call);
            }
            foreach (string error in walk.Errors.Distinct())
                Console.Error.WriteLine("ScriptLayouts: " + error);
            return 0;
        }

        // A class by its assembly file and full name, as the layouts name
        // the classes a class makes.
        public static string Identity(Type type)
        {
            return Path.GetFileName(type.Assembly.Location) + ":" + type.FullName;
        }

        public static IEnumerable<Type> TypesOf(Assembly assembly)
        {
            try { return assembly.GetTypes(); }
            catch (ReflectionTypeLoadException partial) { return partial.Types.Where(t => t != null); }
        }
    }
}
