/*
 * Recycles the reader's objects through one stack of spares for each kind. Handing out pops the
 * last spare and resets it, or allocates when there is none; taking back a group first splits off
 * its attributes and geometries, each going to its own stack until that is full.
 */
#include "GmlObjektLager.h"

namespace {

// A spare one made as new, or a new one.
template <class T, class... Argumenter>
std::unique_ptr<T> taUt(std::vector<std::unique_ptr<T>>& ledige, Argumenter... a)
{
    if (ledige.empty())
        return std::make_unique<T>(a...);
    std::unique_ptr<T> t = std::move(ledige.back());
    ledige.pop_back();
    // Attributes and geometries are stored uncleared, so this call is what removes their old
    // content.
    t->Tom(a...);
    return t;
}

} // namespace

std::unique_ptr<GmlGruppe> GmlObjektLager::NyGruppe()
{
    std::unique_ptr<GmlGruppe> g = taUt(grupper_);
    g->lager = this;
    return g;
}

std::unique_ptr<GmlEgenskap> GmlObjektLager::NyEgenskap(int32_t nivaa, std::u16string_view navn)
{
    return taUt(egenskaper_, nivaa, navn);
}

std::unique_ptr<GmlGeometri> GmlObjektLager::NyGeometri(int32_t type, std::u16string_view id)
{
    return taUt(geometrier_, type, id);
}

void GmlObjektLager::TaTilbake(std::unique_ptr<GmlGruppe> g)
{
    if (!g)
        return;
    // Done even when the group itself will not be kept; the entries must not be null.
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
    // The attributes nest as deep as the document's elements: taken back as
    // a list, not a frame a level.
    const auto behold = [&](std::unique_ptr<GmlEgenskap>& x) {
        if (egenskaper_.size() < MAKS_EGENSKAPER)
            egenskaper_.push_back(std::move(x));
        x.reset();
    };
    if (!e->under.empty()) {
        e->TaUtUnder(under_);
        for (std::unique_ptr<GmlEgenskap>& u : under_)
            behold(u);
        under_.clear();
    }
    behold(e);
}

void GmlObjektLager::TaTilbake(std::unique_ptr<GmlGeometri> g)
{
    // Capacity is counted, in elements and not bytes, because clearing a vector keeps its room:
    // three of 1000 are kept, three of 1500 (4500) are freed.
    const size_t rom = g->ost.capacity() + g->nord.capacity() + g->hoyde.capacity();
    if (geometrier_.size() < MAKS_GEOMETRIER && rom <= MAKS_PUNKTROM)
        geometrier_.push_back(std::move(g));
}
