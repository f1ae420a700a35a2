#include "Innstillinger.h"

#include <atomic>

namespace {
std::atomic<cOppsett*> g_oppsett{nullptr};
std::atomic<cParamDoc*> g_paramDoc{nullptr};
std::atomic<cParamView*> g_paramView{nullptr};
} // namespace

void SettInnstillingsposter(cOppsett* oppsett, cParamDoc* paramDoc, cParamView* paramView)
{
    g_oppsett = oppsett;
    g_paramDoc = paramDoc;
    g_paramView = paramView;
}

cOppsett* HentOppsett()
{
    return g_oppsett.load();
}

cParamDoc* HentParamDoc()
{
    return g_paramDoc.load();
}

cParamView* HentParamView()
{
    return g_paramView.load();
}
