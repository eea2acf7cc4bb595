using System;
using System.Collections;
using VeltoEngine;

namespace BehaviourTests
{
    /// Coroutines for each way of waiting, started by the test through Begin.
    public class Waiter : MonoBehaviour
    {
        public Coroutine last;
        Coroutine m_Shared;

        void Update() { Trace.Add("Update"); }

        public IEnumerator Seconds(float seconds)
        {
            Trace.Add("Seconds.Begin");
            yield return new WaitForSeconds(seconds);
            Trace.Add("Seconds.End");
        }

        public IEnumerator NextFrame()
        {
            Trace.Add("Next.Begin");
            yield return null;
            Trace.Add("Next.1");
            yield return "any object";
            Trace.Add("Next.2");
        }

        public IEnumerator FixedStep()
        {
            Trace.Add("Fixed.Begin");
            yield return new WaitForFixedUpdate();
            Trace.Add("Fixed.End");
        }

        public IEnumerator EndOfFrame()
        {
            Trace.Add("EndOfFrame.Begin");
            yield return new WaitForEndOfFrame();
            Trace.Add("EndOfFrame.End");
        }

        public IEnumerator Outer()
        {
            Trace.Add("Outer.Begin");
            yield return StartCoroutine(Inner());
            Trace.Add("Outer.End");
        }

        IEnumerator Inner()
        {
            Trace.Add("Inner.Begin");
            yield return null;
            Trace.Add("Inner.End");
        }

        public IEnumerator Finished()
        {
            Coroutine done = StartCoroutine(Immediate());
            Trace.Add("Finished.Null" + (done == null));
            Coroutine running = StartCoroutine(OneFrame());
            yield return null;
            yield return null;
            yield return running;
            Trace.Add("Finished.Resumed");
        }

        IEnumerator Immediate()
        {
            Trace.Add("Immediate");
            yield break;
        }

        IEnumerator OneFrame()
        {
            yield return null;
            Trace.Add("OneFrame.End");
        }

        public IEnumerator Loop(string label)
        {
            for (int i = 0; ; ++i)
            {
                Trace.Add(label + i);
                yield return null;
            }
        }

        public IEnumerator Throws()
        {
            Trace.Add("Throws.Begin");
            yield return null;
            throw new InvalidOperationException("step fails");
        }

        /// Two coroutines wait for one: the second is refused.
        public void ShareOne()
        {
            m_Shared = StartCoroutine(Loop("Shared"));
            StartCoroutine(WaitShared("First"));
            StartCoroutine(WaitShared("Second"));
        }

        IEnumerator WaitShared(string label)
        {
            yield return m_Shared;
            Trace.Add(label + ".Resumed");
        }

        /// A waiter on a coroutine that gets stopped ends with it.
        public void WaitOnLoop()
        {
            m_Shared = StartCoroutine("Loop", "Awaited");
            StartCoroutine(WaitShared("Waiter"));
        }

        public IEnumerator Operation(AsyncOperation operation)
        {
            Trace.Add("Operation.Begin");
            yield return operation;
            Trace.Add("Operation.End");
        }

        // What the test calls.
        public void Begin(string method, object argument)
        {
            last = StartCoroutine(method, argument);
        }

        public void BeginFromEnumerator(string method, string label)
        {
            last = StartCoroutine(method == "Loop" ? Loop(label) : NextFrame());
        }

        public void StopLast()
        {
            StopCoroutine(m_Enumerator);
        }

        IEnumerator m_Enumerator;

        public void BeginKeepingEnumerator(string label)
        {
            m_Enumerator = Loop(label);
            StartCoroutine(m_Enumerator);
        }

        public bool LastIsNull()
        {
            return last == null;
        }

        public void DropLast()
        {
            last = null;
        }
    }

    public static class Collector
    {
        public static void CollectAndFinalize()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }
    }
}
