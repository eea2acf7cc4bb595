using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;
using VeltoEngine;
using VeltoEngine.Events;

namespace EventTests
{
    [Serializable]
    public class IntEvent : ScriptEvent<int> { }

    [Serializable]
    public class PairEvent : ScriptEvent<string, int> { }

    // The object persistent calls in the scene call: each method prints what it got.
    public class EventTarget : MonoBehaviour
    {
        public string label = "target";

        public void PrintVoid() { Debug.Log(label + " void"); }
        public void PrintInt(int value) { Debug.Log(label + " int " + value); }
        public void PrintFloat(float value) { Debug.Log(label + " float " + value.ToString("R", CultureInfo.InvariantCulture)); }
        public void PrintString(string value) { Debug.Log(label + " string " + value); }
        public void PrintBool(bool value) { Debug.Log(label + " bool " + value); }
        public void PrintObject(VeltoEngine.Object value)
        {
            Debug.Log(label + " object " + ((object)value == null ? "null" : value.name + "/" + value.GetType().Name));
        }
        public void PrintTarget(EventTarget value) { Debug.Log(label + " target " + ((object)value == null ? "null" : value.label)); }
        public void PrintPair(string text, int value) { Debug.Log(label + " pair " + text + " " + value); }
        /// Touches its engine object, so it throws once the object is destroyed.
        public void PrintName() { Debug.Log(label + " name " + name); }

        /// Found by name and argument but no listener delegate fits its result.
        public int Count(int value) { Debug.Log(label + " count ran"); return value; }

        void Hidden() { Debug.Log(label + " hidden ran"); }
        protected void Marked() { Debug.Log(label + " marked"); }
    }

    public class EventProbe : MonoBehaviour
    {
        public ScriptEvent onPing = new ScriptEvent();
        public IntEvent onScore = new IntEvent();
        public PairEvent onPair = new PairEvent();
        public ScriptEvent onRefused = new ScriptEvent();
        public EventTarget target;
    }

    /// Checks run from the native tests over the loaded scene: each returns
    /// what it saw, which the test compares with what it expects.
    public static class EventChecks
    {
        static List<string> s_Trace = new List<string>();

        static string TakeTrace()
        {
            string text = string.Join(",", s_Trace.ToArray());
            s_Trace.Clear();
            return text;
        }

        class Listener
        {
            public string name;
            public Listener(string name) { this.name = name; }
            public void Run() { s_Trace.Add(name); }
            public void RunInt(int value) { s_Trace.Add(name + value); }
        }

        static string Fail(Exception e) { return e.GetType().Name; }

        public static void FireScene(EventProbe probe)
        {
            probe.onPing.Invoke();
            probe.onScore.Invoke(42);
            probe.onPair.Invoke("pair", 5);
            probe.onRefused.Invoke();
        }

        /// Run-time listeners that log beside the persistent calls, then the event invoked.
        public static string PersistentBeforeRuntime(EventProbe probe)
        {
            probe.onScore.AddListener(delegate(int value) { Debug.Log("runtime C " + value); });
            probe.onScore.AddListener(delegate(int value) { Debug.Log("runtime D " + value); });
            probe.onScore.Invoke(3);
            return probe.onScore.GetBoundCallCount().ToString();
        }

        public static string RebindRefused(EventProbe probe)
        {
            probe.onRefused.OnAfterDeserialize();
            probe.onRefused.DisablePersistentListener(0);
            probe.onRefused.EnablePersistentListener(0);
            return "";
        }

        public static string LoadedAssemblyNames(EventProbe probe)
        {
            var names = new List<string>();
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
                names.Add(assembly.GetName().Name);
            return string.Join(",", names.ToArray());
        }

        public static string AddAndRemoveRuntimeListeners(EventProbe probe)
        {
            var e = new ScriptEvent();
            var a = new Listener("A");
            var b = new Listener("B");
            e.AddListener(a.Run);
            e.AddListener(b.Run);
            e.AddListener(a.Run);
            e.Invoke();
            string all = TakeTrace();
            e.RemoveListener(a.Run);
            e.Invoke();
            string withoutA = TakeTrace();
            e.RemoveListener(new Listener("B").Run);
            e.Invoke();
            string otherTarget = TakeTrace();
            e.RemoveAllListeners();
            e.Invoke();
            return all + "|" + withoutA + "|" + otherTarget + "|" + TakeTrace() + "|" + e.GetBoundCallCount();
        }

        /// Persistent calls stay bound whatever the run-time removals name.
        public static string RemovingRuntimeListenersLeavesPersistentCalls(EventProbe probe)
        {
            MethodInfo printInt = typeof(EventTarget).GetMethod("PrintInt");
            int before = probe.onScore.GetBoundCallCount();
            var remove = typeof(ScriptEventBase).GetMethod("RemoveListener", BindingFlags.Instance | BindingFlags.NonPublic,
                                                           null, new Type[] { typeof(object), typeof(MethodInfo) }, null);
            remove.Invoke(probe.onScore, new object[] { probe.target, printInt });
            int afterRemove = probe.onScore.GetBoundCallCount();
            probe.onScore.RemoveAllListeners();
            return before + "," + afterRemove + "," + probe.onScore.GetBoundCallCount();
        }

        /// A listener that removes itself, one that removes a later one and
        /// one that adds another: no listener is skipped or run twice, a
        /// removed one that has not run yet does not run, an added one runs.
        public static string ListenersChangedDuringInvocation(EventProbe probe)
        {
            var e = new ScriptEvent();
            var late = new Listener("late");
            var added = new Listener("added");
            ListenerAction selfRemoving = null;
            selfRemoving = delegate { s_Trace.Add("self"); e.RemoveListener(selfRemoving); };
            e.AddListener(selfRemoving);
            e.AddListener(new Listener("second").Run);
            e.AddListener(delegate { s_Trace.Add("remover"); e.RemoveListener(late.Run); });
            e.AddListener(late.Run);
            e.AddListener(delegate { s_Trace.Add("adder"); e.AddListener(added.Run); });
            e.Invoke();
            string first = TakeTrace() + "#" + e.GetBoundCallCount();
            e.Invoke();
            return first + "|" + TakeTrace();
        }

        public static string ClearedDuringInvocation(EventProbe probe)
        {
            var e = new ScriptEvent();
            var after = new Listener("after");
            e.AddListener(delegate { s_Trace.Add("clear"); e.RemoveAllListeners(); e.AddListener(after.Run); });
            e.AddListener(new Listener("skipped").Run);
            e.Invoke();
            string first = TakeTrace();
            e.Invoke();
            return first + "|" + TakeTrace() + "|" + e.GetBoundCallCount();
        }

        /// Binding again never doubles the persistent calls; a disabled entry
        /// is skipped and enabling it restores its place.
        public static string RebindingAndDisabling(EventProbe probe)
        {
            int bound = probe.onPing.GetBoundCallCount();
            probe.onPing.OnAfterDeserialize();
            probe.onPing.OnAfterDeserialize();
            int rebound = probe.onPing.GetBoundCallCount();
            probe.onPing.DisablePersistentListener(0);
            int disabled = probe.onPing.GetBoundCallCount();
            probe.onPing.EnablePersistentListener(0);
            return bound + "," + rebound + "," + disabled + "," + probe.onPing.GetBoundCallCount();
        }

        /// Registering edits the stored entries only; the next rebinding uses them.
        public static string RegisteredEntriesBindAtTheNextRebinding(EventProbe probe)
        {
            var e = new IntEvent();
            PersistentCallSet set = e.persistentCalls;
            set.AddEntry();
            set.AddEntry();
            set.AddEntry();
            set.RegisterStringListener(0, probe.target, "registered", "PrintString");
            set.RegisterFromEventListener(1, probe.target, "PrintInt");
            set.RegisterObjectListener(2, probe.target, probe.target.gameObject, "PrintObject");
            string typeName = set.GetEntry(2).argumentValues.objectValueTypeName;
            int beforeRebind = e.GetBoundCallCount();
            e.RebindPersistentCalls();
            int afterRebind = e.GetBoundCallCount();
            set.UnregisterListener(0);
            set.RemoveEntries(probe.target, "PrintObject");
            e.RebindPersistentCalls();
            return beforeRebind + "," + afterRebind + "," + set.Count + "," + e.GetBoundCallCount() + "," +
                   (e.GetPersistentTarget(0) == null) + "," + e.GetPersistentMethodName(0).Length + "," +
                   (typeName == typeof(GameObject).AssemblyQualifiedName);
        }

        public static string ArgumentChecks(EventProbe probe)
        {
            var results = new List<string>();
            var one = new ActionCall<int>(new Listener("x").RunInt);
            var none = new ActionCall(new Listener("none").Run);
            Action[] attempts = {
                delegate { one.Invoke(new object[0]); },
                delegate { one.Invoke(new object[] { "text" }); },
                delegate { one.Invoke(new object[] { null }); },
                delegate { one.Invoke(new object[] { 1, 2 }); },
                delegate { one.Invoke(new object[] { 9 }); },
                delegate { none.Invoke(new object[] { 1, "any" }); },
                delegate { new ActionCall(null, typeof(Listener).GetMethod("Run")); },
                delegate { new ActionCall(new Listener("y"), null); },
                delegate { new ActionCall(null, null); },
                delegate { new ActionCall<int>(new Listener("z"), typeof(Listener).GetMethod("Run")); },
            };
            foreach (Action attempt in attempts)
            {
                try { attempt(); results.Add("ok"); }
                catch (Exception e) { results.Add(e is ArgumentNullException ? "ArgumentNull:" + ((ArgumentNullException)e).ParamName : Fail(e)); }
            }
            return string.Join(",", results.ToArray()) + "|" + TakeTrace();
        }

        class Root { protected void Shared() { } void Private() { } }
        class Leaf : Root { void Own(int value) { } static void Static() { } }

        public static string MethodLookup(EventProbe probe)
        {
            Func<object, string, Type[], string> find = (target, name, types) => {
                MethodInfo m = ScriptEventBase.FindValidMethod(target, name, types);
                return m == null ? "-" : m.DeclaringType.Name;
            };
            var leaf = new Leaf();
            return string.Join(",", new string[] {
                find(leaf, "Own", new Type[] { typeof(int) }),
                find(leaf, "Own", new Type[0]),
                find(leaf, "Shared", new Type[0]),
                find(leaf, "Private", new Type[0]),
                find(leaf, "Static", new Type[0]),
                find(leaf, "ToString", new Type[0]),
                find(leaf, "GetHashCode", new Type[0]),
                find(null, "Own", new Type[] { typeof(int) }),
                find(probe.target, "PrintName", new Type[0]),
                find(probe.target, "GetInstanceID", new Type[0]),
            });
        }

        /// The object value records its run-time type; a null one records none.
        public static string ObjectValueRecordsItsType(EventProbe probe)
        {
            var args = new PersistentArguments();
            args.objectValue = probe.target;
            string targetType = args.objectValueTypeName;
            args.objectValue = probe.gameObject;
            string gameObjectType = args.objectValueTypeName;
            args.objectValue = null;
            return (targetType == typeof(EventTarget).AssemblyQualifiedName) + "," +
                   (gameObjectType == typeof(GameObject).AssemblyQualifiedName) + "," +
                   (args.objectValueTypeName == "") + "," + ((object)args.objectValue == null);
        }

        /// Type names looked up for object arguments never load an assembly.
        public static string TypeNamesLoadNothing(EventProbe probe)
        {
            int loads = 0;
            AssemblyLoadEventHandler counter = delegate { ++loads; };
            AppDomain.CurrentDomain.AssemblyLoad += counter;
            int before = AppDomain.CurrentDomain.GetAssemblies().Length;
            var results = new List<string>();
            string[] names = {
                typeof(EventTarget).AssemblyQualifiedName,
                "EventTests.EventTarget, EventScripts",
                "VeltoEngine.GameObject, VeltoEngine",
                "Evil.Payload, EvilAssembly, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                "Evil.Payload, EvilAssembly",
                "System.Collections.Generic.List`1[[Evil.Payload, EvilAssembly]], mscorlib",
                "not a [[type name",
                "",
            };
            foreach (string name in names)
            {
                var args = new PersistentArguments();
                typeof(PersistentArguments).GetField("m_ObjectValueTypeName", BindingFlags.Instance | BindingFlags.NonPublic)
                    .SetValue(args, name);
                var e = new ScriptEvent();
                e.persistentCalls.AddEntry();
                PersistentCall entry = e.persistentCalls.GetEntry(0);
                entry.Register(probe.target, "PrintObject");
                entry.listenerMode = ListenerMode.ObjectArgument;
                typeof(PersistentCall).GetField("m_ArgumentValues", BindingFlags.Instance | BindingFlags.NonPublic)
                    .SetValue(entry, args);
                e.RebindPersistentCalls();
                results.Add(e.GetBoundCallCount().ToString());
            }
            AppDomain.CurrentDomain.AssemblyLoad -= counter;
            return string.Join(",", results.ToArray()) + "|" + loads + "|" +
                   (AppDomain.CurrentDomain.GetAssemblies().Length - before);
        }

        /// The target's wrapper stays a reference after its object goes: its
        /// managed method still runs; one that touches the engine object throws
        /// to the invoker, which ends that pass.
        public static string TargetDestroyedBeforeInvocation(EventProbe probe)
        {
            EventTarget target = probe.target;
            var e = new ScriptEvent();
            e.persistentCalls.AddEntry();
            e.persistentCalls.AddEntry();
            e.persistentCalls.RegisterNoArgumentListener(0, target, "PrintVoid");
            e.persistentCalls.RegisterNoArgumentListener(1, target, "PrintName");
            e.RebindPersistentCalls();
            e.AddListener(new Listener("runtime").Run);
            VeltoEngine.Object.DestroyImmediate(target);
            var args = new PersistentArguments();
            args.objectValue = target;
            string result = (target == null) + "," + (args.objectValueTypeName == "") + "," + e.GetBoundCallCount();
            try { e.Invoke(); result += ",no exception"; }
            catch (Exception failure) { result += "," + Fail(failure); }
            e.RebindPersistentCalls();
            return result + "," + e.GetBoundCallCount() + "|" + TakeTrace();
        }

        public static string AccessorsAreSynchronized(EventProbe probe)
        {
            var results = new List<string>();
            foreach (Type type in new Type[] { typeof(ActionCall), typeof(ActionCall<>), typeof(ActionCall<,,,>) })
            {
                foreach (string name in new string[] { "add_m_Action", "remove_m_Action" })
                {
                    MethodInfo accessor = type.GetMethod(name, BindingFlags.Instance | BindingFlags.NonPublic);
                    results.Add(accessor != null &&
                                (accessor.GetMethodImplementationFlags() & MethodImplAttributes.Synchronized) != 0
                                    ? "sync" : "plain");
                }
            }
            return string.Join(",", results.ToArray());
        }
    }
}
