// The gas viscosity library. The program checks it at every start and shows its version and digests.

extern "C" const char* MorkanVersion()
{
    return "1.0.0.0";
}
