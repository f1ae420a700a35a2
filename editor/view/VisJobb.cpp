/*
 * Sends named jobs to an installed queue or else to the long-job worker, and brings answers back
 * to the UI thread through the tool host.
 */
#include "VisJobb.h"

#include "DelteVerdier.h"
#include "LangJobb.h"
#include "Pekeverktoy.h"

namespace {

cDelt<ViJobbKo>& visJobbKo()
{
    static cDelt<ViJobbKo> ko;
    return ko;
}

} // namespace

void ViSettJobbKo(ViJobbKo ko)
{
    visJobbKo().Sett(std::move(ko));
}

void ViKoJobb(std::u16string_view navn, std::function<void()> kropp)
{
    // The local copy lets this call finish with the queue it found.
    if (const ViJobbKo ko = visJobbKo().Hent())
        ko(navn, std::move(kropp));
    else
        StartLangJobb(navn, LJ_VANLIG, kIngenVindu, std::move(kropp), 0);
}

void ViPaaUi(std::function<void()> f)
{
    if (cVerktoyVert* v = ViVerktoy().Vert())
        v->KjorPaaUi(std::move(f));
    else
        f();
}
