// A height library as the old platform's builds name their entries: one
// underscore only. It remembers how it was called, so that a test can see
// what the tool passes.
#include <cstdint>
#include <string>

namespace {

struct Kall {
    std::string navn;
    int16_t lengde = -1;
    int16_t kode = -1, sone = -1;
    double c1 = 0, c2 = 0;
};
Kall g_kall;

} // namespace

extern "C" {

__attribute__((visibility("default"))) void _InitRvTrans(const char* navn, const int16_t* lengde, int16_t* status)
{
    g_kall.navn.assign(navn, static_cast<size_t>(*lengde));
    g_kall.lengde = *lengde;
    *status = 0;
}

__attribute__((visibility("default"))) void _velmar(const int16_t* kode, const int16_t* sone, const double* c1,
                                                    const double* c2, double* hoyde, int32_t* status)
{
    g_kall.kode = *kode;
    g_kall.sone = *sone;
    g_kall.c1 = *c1;
    g_kall.c2 = *c2;
    *hoyde = 12.5;
    *status = 4;
}

// What the last calls were given.
__attribute__((visibility("default"))) void gammelVelmarKall(const char** navn, int16_t* lengde, int16_t* kode,
                                                             int16_t* sone, double* c1, double* c2)
{
    *navn = g_kall.navn.c_str();
    *lengde = g_kall.lengde;
    *kode = g_kall.kode;
    *sone = g_kall.sone;
    *c1 = g_kall.c1;
    *c2 = g_kall.c2;
}

} // extern "C"
