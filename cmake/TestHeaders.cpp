// The program the test programs' and the fuzz replays' precompiled headers
// are made for (velto_test in VeltoModule.cmake, fuzz/CMakeLists.txt): it
// holds them and runs nothing.
int main()
{
    return 0;
}
