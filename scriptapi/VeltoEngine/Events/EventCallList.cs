using System;
using System.Collections.Generic;
using System.Reflection;

namespace VeltoEngine.Events
{
    /// The bound calls of one event: the persistent ones (bound from the
    /// stored set) and those added at run time. Built at run time, never stored.
    public class EventCallList
    {
        readonly List<BaseInvokableCall> m_BoundPersistentCalls;
        readonly List<BaseInvokableCall> m_RuntimeCalls;
        // While a pass runs, removed run-time calls leave a null in their
        // place so that the pass neither skips nor repeats the calls after
        // them; the outermost pass drops the nulls when it ends.
        int m_InvokeDepth;
        bool m_HasRemovedDuringInvoke;

        public EventCallList()
        {
            m_BoundPersistentCalls = new List<BaseInvokableCall>();
            m_RuntimeCalls = new List<BaseInvokableCall>();
        }

        public int Count
        {
            get
            {
                int runtime = 0;
                foreach (BaseInvokableCall call in m_RuntimeCalls)
                    runtime += call != null ? 1 : 0;
                return m_BoundPersistentCalls.Count + runtime;
            }
        }

        public void AddBoundPersistentCall(BaseInvokableCall call)
        {
            if (call == null)
                throw new ArgumentNullException("call");
            m_BoundPersistentCalls.Add(call);
        }

        public void AddRuntimeCall(BaseInvokableCall call)
        {
            if (call == null)
                throw new ArgumentNullException("call");
            m_RuntimeCalls.Add(call);
        }

        /// Bound persistent calls are never removed here.
        public void RemoveRuntimeCalls(object target, MethodInfo method)
        {
            for (int i = 0; i < m_RuntimeCalls.Count; ++i)
            {
                BaseInvokableCall call = m_RuntimeCalls[i];
                if (call != null && call.MatchesListener(target, method))
                    RemoveRuntimeCallAt(i--);
            }
        }

        public void ClearRuntimeCalls()
        {
            if (m_InvokeDepth == 0)
            {
                m_RuntimeCalls.Clear();
                return;
            }
            for (int i = 0; i < m_RuntimeCalls.Count; ++i)
                m_RuntimeCalls[i] = null;
            m_HasRemovedDuringInvoke = true;
        }

        public void ClearBoundPersistentCalls()
        {
            m_BoundPersistentCalls.Clear();
        }

        /// Persistent calls first, then run-time calls, each in list order.
        /// Calls added during the pass run in it; exceptions reach the invoker.
        public void InvokeAll(object[] args)
        {
            ++m_InvokeDepth;
            try
            {
                for (int i = 0; i < m_BoundPersistentCalls.Count; ++i)
                    m_BoundPersistentCalls[i].Invoke(args);
                for (int i = 0; i < m_RuntimeCalls.Count; ++i)
                {
                    BaseInvokableCall call = m_RuntimeCalls[i];
                    if (call != null)
                        call.Invoke(args);
                }
            }
            finally
            {
                if (--m_InvokeDepth == 0 && m_HasRemovedDuringInvoke)
                {
                    m_RuntimeCalls.RemoveAll(call => call == null);
                    m_HasRemovedDuringInvoke = false;
                }
            }
        }

        void RemoveRuntimeCallAt(int index)
        {
            if (m_InvokeDepth == 0)
            {
                m_RuntimeCalls.RemoveAt(index);
                return;
            }
            m_RuntimeCalls[index] = null;
            m_HasRemovedDuringInvoke = true;
        }
    }
}
