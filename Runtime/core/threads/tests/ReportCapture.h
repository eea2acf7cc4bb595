/*
 * Puts a print hook in place for the object's lifetime, which formats each text and appends it to
 * a static list that the query methods read under one lock. List, lock and hook are shared by all
 * instances, so keep only one alive at a time.
 */
#pragma once
// Collects what the log report prints while a test runs, from any thread.

#include "Runtime/core/utilities/LogReport.h"

#include <mutex>
#include <string>
#include <vector>

class ReportCapture
{
public:
    ReportCapture()
    {
        // Drops what an earlier capture left in the static list before new texts can arrive.
        Clear();
        SetPrintHook(Capture);
    }
    ~ReportCapture() { SetPrintHook(nullptr); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    /// How many printed texts contain the fragment.
    int Count(const std::string& fragment) const
    {
        std::lock_guard<std::mutex> lock(Lock());
        int count = 0;
        for (const std::string& text : Texts())
            count += text.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }
    // Takes no lock itself: Count does, and std::mutex must not be locked twice by one thread.
    bool Contains(const std::string& fragment) const { return Count(fragment) > 0; }
    size_t Size() const
    {
        std::lock_guard<std::mutex> lock(Lock());
        return Texts().size();
    }
    std::string All() const
    {
        std::lock_guard<std::mutex> lock(Lock());
        std::string all;
        for (const std::string& text : Texts())
            all += text;
        return all;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(Lock());
        Texts().clear();
    }

private:
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static int Capture(int, const char* format, va_list args)
    {
        // Formatted at once, because the va_list is valid only during this call, and before the
        // lock, to hold that briefly.
        std::string text = VFormatString(format, args);
        std::lock_guard<std::mutex> lock(Lock());
        Texts().push_back(std::move(text));
        return 0;
    }
};
