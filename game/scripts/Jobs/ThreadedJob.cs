using System;
using System.Threading;
using VeltoEngine;

namespace Jobs
{
    /// Runs one job on a thread of its own and hands the result back on the
    /// main thread. The owner fills the input, calls Start, then polls
    /// Update once a frame until it answers true and reads the output. The
    /// thread runs only ThreadFunction, which must touch no engine object;
    /// OnFinished runs on the main thread, on every Update once done.
    ///
    /// A job that throws still finishes: the exception is kept and Failed
    /// set, so an owner waiting on IsDone never waits for ever, and
    /// OnFinished reports it through the log (on the main thread, since the
    /// log is an engine call).
    public class ThreadedJob
    {
        readonly object m_Lock = new object();
        Thread m_Thread;
        bool m_Done;
        Exception m_Error;
        int m_StartFrame;

        public bool IsDone
        {
            get { lock (m_Lock) return m_Done; }
            set { lock (m_Lock) m_Done = value; }
        }

        /// True once done when ThreadFunction threw.
        public bool Failed
        {
            get { lock (m_Lock) return m_Done && m_Error != null; }
        }

        /// The exception ThreadFunction threw, or null.
        public Exception Error
        {
            get { lock (m_Lock) return m_Error; }
        }

        /// When done: OnFinished, then true. Every later call does the same.
        /// On the virtual clock a job is never done in the frame it started
        /// and always by the next frame's first call, which waits for the
        /// thread: the frame it ends on is the same in every run.
        public virtual bool Update()
        {
            if (Util.GameClock.IsVirtual && m_Thread != null)
            {
                if (Time.frameCount == m_StartFrame)
                    return false;
                if (!IsDone)
                    m_Thread.Join();
            }
            if (!IsDone)
                return false;
            if (Failed)
                ReportFailure();
            else
                OnFinished();
            return true;
        }

        /// Main thread, after the job has finished without an exception.
        protected virtual void OnFinished() { }

        /// The work, on the job's thread.
        protected virtual void ThreadFunction() { }

        /// Main thread, after ThreadFunction threw: logs the exception.
        protected virtual void ReportFailure()
        {
            Debug.LogError(Literals.JobFailed + Error.GetType().Name + ": " + Error.Message);
        }

        /// Ends the thread where it is; the job then never becomes done.
        public virtual void Abort()
        {
            if (m_Thread != null)
                m_Thread.Abort();
        }

        public virtual void Start()
        {
            m_StartFrame = Time.frameCount;
            m_Thread = new Thread(Run);
            m_Thread.IsBackground = true;
            m_Thread.Start();
        }

        void Run()
        {
            Exception error = null;
            try
            {
                ThreadFunction();
            }
            catch (ThreadAbortException)
            {
                throw;
            }
            catch (Exception thrown)
            {
                error = thrown;
            }
            lock (m_Lock)
            {
                m_Error = error;
                m_Done = true;
            }
        }
    }
}
