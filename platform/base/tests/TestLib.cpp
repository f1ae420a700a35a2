// Loaded by the DynLib tests.
extern "C" __attribute__((visibility("default"))) int zs_test_add(int a, int b) { return a + b; }
