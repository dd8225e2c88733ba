// A bundle that exports neither entry name.
extern "C" __attribute__((visibility("default"))) int NotAnEntry()
{
    return 0;
}
