#pragma once
// A stand-in service in a process of its own, for C++ tests and benches (as
// standin_process.py is for Python): its standard input held open, since
// closing it ends the stand-in, and its port read from its "PORT n" line.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace standin
{
class StandinProcess
{
public:
    /// arguments[0] is the program.
    explicit StandinProcess(const std::vector<std::string>& arguments);
    /// Closes its input and waits for it to end.
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    /// The port it listens on; 0 when it did not start.
    uint16_t Port() const { return m_Port; }

private:
    pid_t m_Pid = -1;
    int m_Input = -1;
    uint16_t m_Port = 0;
};
} // namespace standin
