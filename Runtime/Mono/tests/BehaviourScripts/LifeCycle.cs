using System;
using System.Collections;
using VeltoEngine;

namespace BehaviourTests
{
    /// Traces every engine call of the life cycle, under its class name.
    public class Life : MonoBehaviour
    {
        protected void T(string what)
        {
            Trace.Add(GetType().Name + "." + what);
        }

        void Awake() { T("Awake"); }
        void OnEnable() { T("OnEnable"); }
        void Start() { T("Start"); }
        void FixedUpdate() { T("FixedUpdate"); }
        void Update() { T("Update"); }
        void LateUpdate() { T("LateUpdate"); }
        void OnDisable() { T("OnDisable"); }
        void OnDestroy() { T("OnDestroy"); }
    }

    public class LifeA : Life
    {
    }

    public class LifeB : Life
    {
    }

    public class ThrowsInAwake : MonoBehaviour
    {
        void Awake()
        {
            Trace.Add("ThrowsInAwake.Awake");
            throw new InvalidOperationException("awake fails");
        }
        void OnEnable() { Trace.Add("ThrowsInAwake.OnEnable"); }
        void Start() { Trace.Add("ThrowsInAwake.Start"); }
        void OnDisable() { Trace.Add("ThrowsInAwake.OnDisable"); }
    }

    public class ThrowsInUpdate : MonoBehaviour
    {
        void Update()
        {
            Trace.Add("ThrowsInUpdate.Update");
            throw new InvalidOperationException("update fails");
        }
    }

    public class UpdateOnly : MonoBehaviour
    {
        void Update() { Trace.Add("UpdateOnly.Update"); }
    }

    /// Start as a coroutine and nothing else.
    public class CoroutineStart : MonoBehaviour
    {
        IEnumerator Start()
        {
            Trace.Add("CoroutineStart.Start");
            yield return null;
            Trace.Add("CoroutineStart.Resumed");
        }
    }

    /// A data asset: awoken and enabled at load, disabled at destruction.
    public class Settings : ScriptableObject
    {
        void Awake() { Trace.Add("Settings.Awake"); }
        void OnEnable() { Trace.Add("Settings.OnEnable"); }
        void OnDisable() { Trace.Add("Settings.OnDisable"); }
        void OnDestroy() { Trace.Add("Settings.OnDestroy"); }
    }

    /// Receives the level-loaded message, as a coroutine.
    public class LevelListener : MonoBehaviour
    {
        IEnumerator OnLevelWasLoaded(int level)
        {
            Trace.Add("LevelListener.Loaded" + level);
            yield return null;
            Trace.Add("LevelListener.After" + level);
        }
    }
}

namespace BehaviourTests
{
    /// A class that cannot be a script.
    public class NotAScript
    {
        public void Take() { }
    }
}

namespace BehaviourTests
{
    /// A serialized field, traced at Awake: a clone is awoken with the copied value.
    public class Counter : VeltoEngine.MonoBehaviour
    {
        public int count;

        void Awake() { Trace.Add("Counter.Awake" + count); }
    }
}
