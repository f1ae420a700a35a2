#include "GmlObjektLager.h"

std::unique_ptr<GmlGruppe> GmlObjektLager::NyGruppe()
{
    std::unique_ptr<GmlGruppe> g;
    if (grupper_.empty()) {
        g = std::make_unique<GmlGruppe>();
    } else {
        g = std::move(grupper_.back());
        grupper_.pop_back();
    }
    g->lager = this;
    return g;
}

std::unique_ptr<GmlEgenskap> GmlObjektLager::NyEgenskap(int32_t nivaa, std::u16string_view navn)
{
    if (egenskaper_.empty())
        return std::make_unique<GmlEgenskap>(nivaa, navn);
    std::unique_ptr<GmlEgenskap> e = std::move(egenskaper_.back());
    egenskaper_.pop_back();
    e->Tom(nivaa, navn);
    return e;
}

std::unique_ptr<GmlGeometri> GmlObjektLager::NyGeometri(int32_t type, std::u16string_view id)
{
    if (geometrier_.empty())
        return std::make_unique<GmlGeometri>(type, id);
    std::unique_ptr<GmlGeometri> g = std::move(geometrier_.back());
    geometrier_.pop_back();
    g->Tom(type, id);
    return g;
}

void GmlObjektLager::TaTilbake(std::unique_ptr<GmlGruppe> g)
{
    if (!g)
        return;
    for (std::unique_ptr<GmlEgenskap>& e : g->egenskaper)
        TaTilbake(std::move(e));
    for (std::unique_ptr<GmlGeometri>& geo : g->geometrier)
        TaTilbake(std::move(geo));
    if (grupper_.size() < MAKS_GRUPPER) {
        g->Tom();
        grupper_.push_back(std::move(g));
    }
}

void GmlObjektLager::TaTilbake(std::unique_ptr<GmlEgenskap> e)
{
    for (std::unique_ptr<GmlEgenskap>& u : e->under)
        TaTilbake(std::move(u));
    e->under.clear();
    if (egenskaper_.size() < MAKS_EGENSKAPER)
        egenskaper_.push_back(std::move(e));
}

void GmlObjektLager::TaTilbake(std::unique_ptr<GmlGeometri> g)
{
    const size_t rom = g->ost.capacity() + g->nord.capacity() + g->hoyde.capacity();
    if (geometrier_.size() < MAKS_GEOMETRIER && rom <= MAKS_PUNKTROM)
        geometrier_.push_back(std::move(g));
}
