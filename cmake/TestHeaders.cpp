// The program the test programs' precompiled headers are made for
// (velto_test in VeltoModule.cmake): it holds them and runs nothing.
int main()
{
    return 0;
}
