#include "Prosjektfil.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "AppVerktoy.h"
#include "CTirbo.h"
#include "WebLag.h"
#include "WfsLag.h"
#include "FilListe.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

namespace {

std::u16string prosjektSitat(std::u16string_view s)
{
    return u"\"" + std::u16string(s) + u"\"";
}

fs::path prosjektFilliste(const fs::path& prosjekt)
{
    std::u16string s = UT_FraPath(prosjekt);
    if (s.size() >= 3)
        s.replace(s.size() - 3, 3, u"par");
    return UT_TilPath(s);
}

void prosjektBoks(std::u16string tekst)
{
    plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra", std::move(tekst), plat::NotifyButtons::Ok,
                  plat::NotifyAnswer::Ok});
}

// The lines of a text file (UTF-8), without their ends; false when it cannot
// be read.
bool prosjektLesLinjer(const fs::path& fil, std::vector<std::u16string>& linjer)
{
    std::ifstream inn(fil, std::ios::binary);
    if (!inn)
        return false;
    std::string l;
    while (std::getline(inn, l)) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (linjer.empty() && l.starts_with("\xEF\xBB\xBF"))
            l.erase(0, 3);
        linjer.push_back(UT_DekodLinje(l));
    }
    return !inn.bad();
}

void prosjektSkrivLinjer(const fs::path& fil, const std::vector<std::u16string>& linjer)
{
    std::u16string tekst;
    for (const auto& l : linjer)
        tekst += l + u"\r\n";
    SkrivFilHvisEndret(fil, UT_TilUtf8(tekst));
}

// The service's name as the service list gives it, with the open or
// closed mark of the WMS dialog's list.
std::u16string tjenestenavn(const CWebTjeneste& k, bool merke)
{
    const cTjenesteInfo* t = k.Tjeneste();
    if (!t)
        return {};
    if (!merke)
        return t->Title;
    return t->Title + (t->IsOpenData == u"true" ? u" (Åpen)" : u" (Lukket)");
}

// The lines every web layer's block shares after the format lines.
void webFelles(std::vector<std::u16string>& l, const cDatalag& lag)
{
    l.push_back(UT_Fmt(u"..TegnTjeneste %d", lag.SkalTegnes() ? 1 : 0));
    l.push_back(u"..LagNavn " + prosjektSitat(lag.Navn()));
    l.push_back(UT_Fmt(u"..Synlighet %d", static_cast<int>(std::lround(lag.Synlighet() * 100.0 / 255.0))));
}

std::u16string lagLinje(std::u16string_view navn)
{
    return u"..Lag " + prosjektSitat(navn) + u" 1";
}

} // namespace

void SamleValgteWmsLag(const std::vector<std::unique_ptr<WmsLag>>& lag, std::vector<std::u16string>& valgte)
{
    for (const auto& l : lag) {
        if (l->valgt && !l->Name.empty())
            valgte.push_back(l->Title);
        else
            SamleValgteWmsLag(l->barn, valgte);
    }
}

std::vector<std::u16string> WeblagLinjer(const cDatalag& lag)
{
    std::vector<std::u16string> l;
    const std::shared_ptr<cWebLagDel> del = lag.WebDel();
    if (const auto web = std::dynamic_pointer_cast<cWebLag>(del)) {
        if (const auto wms = web->Wms(); wms && lag.Type() == LT_WMS) {
            l.push_back(u"..WMSTjeneste " + prosjektSitat(tjenestenavn(*wms, true)));
            l.push_back(u"..DataFormat " + prosjektSitat(wms->bildeformat));
            l.push_back(u"..InfoFormat " + prosjektSitat(wms->infoformat));
            const uint32_t f = wms->bakgrunnsfarge;
            l.push_back(UT_Fmt(u"..Bakgrunnsfarge %d %d %d", static_cast<int>(f & 0xFF), static_cast<int>((f >> 8) & 0xFF),
                               static_cast<int>((f >> 16) & 0xFF)));
            l.push_back(UT_Fmt(u"..Transparent %d", wms->transparent ? 1 : 0));
            webFelles(l, lag);
            std::vector<std::u16string> valgte;
            SamleValgteWmsLag(wms->lag, valgte);
            for (const auto& v : valgte)
                l.push_back(lagLinje(v));
        } else if (const auto wmts = web->Wmts(); wmts && lag.Type() == LT_WMTS) {
            l.push_back(u"..WMSTjeneste " + prosjektSitat(tjenestenavn(*wmts, true)));
            l.push_back(u"..DataFormat " + prosjektSitat(wmts->format));
            webFelles(l, lag);
            if (const WmtsLag* valgt = wmts->ValgtLag())
                l.push_back(lagLinje(valgt->Title));
        }
    } else if (const auto wfs = std::dynamic_pointer_cast<cWfsLag>(del); wfs && lag.Type() == LT_WFS) {
        if (const auto k = wfs->Klient()) {
            l.push_back(u"..WFSTjeneste " + prosjektSitat(tjenestenavn(*k, false)));
            l.push_back(u"..DataFormat " + prosjektSitat(k->format));
            webFelles(l, lag);
            for (const auto& t : k->typer)
                if (t->valgt)
                    l.push_back(lagLinje(t->Title));
        }
    }
    return l;
}

void cProsjektfil::dialogblokk(std::vector<std::u16string>& linjer, std::u16string_view kommando,
                               const LagPeker& lag)
{
    if (!dialoger_)
        return;
    std::vector<std::u16string> verdier = dialoger_(kommando, lag);
    if (verdier.empty())
        return;
    linjer.emplace_back();
    linjer.push_back(u"." + std::u16string(kommando));
    for (auto& v : verdier)
        linjer.push_back(std::move(v));
}

std::vector<std::u16string> cProsjektfil::LagLinjer(CLagAdmin& admin, const fs::path& prosjekt)
{
    std::vector<std::u16string> l;
    auto kommando = [&](std::u16string_view k) {
        l.emplace_back();
        l.push_back(u"." + std::u16string(k));
    };
    kommando(u"Lag/Utelat");
    l.push_back(u"..AlleLag 1");
    dialogblokk(l, u"Tegn/Rotasjonoppsett", nullptr);
    dialogblokk(l, u"Tegn/Rasteroppsett", nullptr);
    dialogblokk(l, u"Tegn/LASoppsett", nullptr);
    const std::vector<LagPeker> lagene = admin.AlleLag();
    for (const LagPeker& lag : lagene) {
        const int32_t t = lag->Type();
        if (t < LT_FRAMGRUNN || t > LT_GAVLO_OMRAADE)
            continue;
        kommando(t <= LT_BAKGRUNN ? u"Lag/OppsettDatalag" : u"Lag/NyttDatalag");
        l.push_back(u"..Datalag " + prosjektSitat(lag->Navn()));
        if (t == LT_GAVLO_OMRAADE)
            l.push_back(u"..GavloOmrade 1");
        l.push_back(u"..TegnData_v1 0");
        l.push_back(u"..TegnData_v2 0");
    }
    kommando(u"Fil/Filliste/Åpne");
    l.push_back(u"..NyIndeks 0");
    l.push_back(u"..FilListe " +
                LagRelativSti(UT_FraPath(prosjekt.parent_path()), UT_FraPath(prosjektFilliste(prosjekt))));
    l.push_back(u"..Steng 0");
    l.push_back(u"..Bakgrunn 0");
    const size_t forTast = l.size();
    dialogblokk(l, u"Tegn/Tast", nullptr);
    // The window comes back by its box, not by the centre the user last
    // keyed in; a turned view by its own centre and scale.
    for (size_t i = std::max(l.size() - std::min<size_t>(l.size(), 2), forTast + 2); i < l.size(); ++i)
        if (l[i].size() >= 17 && UT_SammenlignI(std::u16string_view(l[i]).substr(0, 17), u"..senterkoordinat") == 0)
            l[i] = dreid_ ? u"..Senterkoordinat 1" : u"..Senterkoordinat 0";
    if (dreid_)
        for (size_t i = forTast + 2; i < l.size(); ++i) {
            const auto er = [&](std::u16string_view navn) {
                return l[i].size() > navn.size() && l[i].compare(0, navn.size(), navn) == 0 &&
                       l[i][navn.size()] == u' ';
            };
            if (er(u"..MinN"))
                l[i] = UT_Fmt(u"..MinN %.2f", dreid_->nord);
            else if (er(u"..MinØ"))
                l[i] = UT_Fmt(u"..MinØ %.2f", dreid_->ost);
            else if (er(u"..Målestokk"))
                l[i] = UT_Fmt(u"..Målestokk %.0f", std::max(1.0, std::round(dreid_->maalestokk)));
        }
    for (const LagPeker& lag : lagene) {
        const int32_t t = lag->Type();
        if (t >= LT_FRAMGRUNN && t <= LT_GAVLO_OMRAADE)
            dialogblokk(l, u"Lag/OppsettDatalag", lag);
        else if (t == LT_RUTENETT)
            dialogblokk(l, u"Lag/NyttRutenettlag", lag);
        else if (t == LT_WMS || t == LT_WMTS || t == LT_WFS) {
            std::vector<std::u16string> verdier = WeblagLinjer(*lag);
            if (verdier.empty())
                continue;
            kommando(t == LT_WFS ? u"Fil/WFS" : u"Fil/WMS");
            for (auto& v : verdier)
                l.push_back(std::move(v));
            // A feature layer is a data layer too: its drawing set-up.
            if (t == LT_WFS)
                dialogblokk(l, u"Lag/OppsettDatalag", lag);
        }
    }
    dialogblokk(l, u"Lag/Administrasjon", nullptr);
    kommando(u"Tegn/Nytt");
    for (auto& linje : l)
        UT_TrimHoyre(linje, u" \t\r\n");
    return l;
}

std::u16string cProsjektfil::FillisteTekst(CLagAdmin& admin, const fs::path& katalog)
{
    return LagFillisteTekst(admin, katalog, true, false);
}

std::u16string cProsjektfil::Makrotekst(const std::vector<std::u16string>& linjer, std::u16string_view versjon)
{
    std::u16string t = u"KovlaVersjon >= " + std::u16string(versjon) + u"\r\n\r\nUTFØR\r\n";
    for (const auto& l : linjer)
        t += l + u"\r\n";
    t += u"\r\nPAUSE 3 \"FERDIG!\"";
    return t;
}

bool cProsjektfil::Skriv(std::u16string_view prosjekt, CLagAdmin& admin, std::u16string_view versjon)
{
    std::error_code ec;
    const fs::path pro = fs::absolute(UT_TilPath(prosjekt), ec);
    const fs::path par = prosjektFilliste(pro);
    const std::vector<std::u16string> linjer = LagLinjer(admin, pro);
    if (SkrivFilHvisEndret(par, UT_TilUtf8(FillisteTekst(admin, pro.parent_path()))) < 0)
        prosjektBoks(u"Filliste " + UT_FraPath(par) + u" kan ikke opprettes");
    if (ec || SkrivFilHvisEndret(pro, UT_TilUtf8(Makrotekst(linjer, versjon))) < 0) {
        prosjektBoks(u"Makrofil " + std::u16string(prosjekt) + u" kan ikke skrives");
        return false;
    }
    return true;
}

void RettOversiktsfil(std::u16string_view prosjekt, std::u16string_view nyOversikt, std::u16string_view tempRot)
{
    const fs::path pro = UT_TilPath(prosjekt);
    fs::path par = pro;
    par.replace_extension(".par");
    std::vector<std::u16string> linjer;
    if (!prosjektLesLinjer(par, linjer))
        return;
    // Runs keep their temporary folders under the one root.
    const std::u16string merke = UT_SmaaBokstaverStreng(tempRot);
    if (merke.empty())
        return;
    bool endret = false;
    for (auto& l : linjer) {
        const std::u16string sma = UT_SmaaBokstaverStreng(l);
        if (sma.find(merke) != std::u16string::npos && sma.find(u"oversikt.sos") != std::u16string::npos &&
            l != nyOversikt) {
            l = nyOversikt;
            endret = true;
        }
    }
    if (endret)
        prosjektSkrivLinjer(par, linjer);
}

void RettFillisteLinje(std::u16string_view prosjekt)
{
    std::error_code ec;
    const fs::path pro = fs::absolute(UT_TilPath(prosjekt), ec);
    std::vector<std::u16string> linjer;
    if (ec || !prosjektLesLinjer(pro, linjer))
        return;
    fs::path par = pro;
    par.replace_extension(".par");
    const std::u16string ny = u"..FilListe " + UT_FraPath(par);
    bool endret = false;
    for (auto& l : linjer) {
        if (l.size() >= 10 && UT_SammenlignI(std::u16string_view(l).substr(0, 10), u"..filliste") == 0 && l != ny) {
            l = ny;
            endret = true;
        }
    }
    if (!endret)
        return;
    // The last line keeps having no line end.
    std::u16string tekst;
    for (size_t i = 0; i < linjer.size(); ++i)
        tekst += linjer[i] + (i + 1 < linjer.size() ? u"\r\n" : u"");
    SkrivFilHvisEndret(pro, UT_TilUtf8(tekst));
}

bool ProsjektlinjeTillatt(int nivaa, std::u16string_view ord)
{
    if (nivaa >= 2)
        return true;
    auto en = [&](std::initializer_list<std::u16string_view> liste) {
        for (std::u16string_view o : liste)
            if (UT_SammenlignI(ord, o) == 0)
                return true;
        return false;
    };
    if (nivaa == 0)
        return en({u"KovlaVersjon", u"UTFØR", u"PAUSE"});
    return en({u"Lag/Utelat", u"Tegn/Rotasjonoppsett", u"Tegn/Rasteroppsett", u"Tegn/LASoppsett",
               u"Lag/OppsettDatalag", u"Lag/NyttDatalag", u"Fil/Filliste/Åpne", u"Tegn/Tast", u"Fil/WMS", u"Fil/WFS",
               u"Lag/NyttRutenettlag", u"Lag/Administrasjon", u"Tegn/Nytt"});
}

cLagoppsettKopi::cLagoppsettKopi(CLagAdmin* admin) : admin_(admin)
{
    if (!admin_)
        return;
    for (const LagPeker& l : admin_->AlleLag()) {
        if (!l->ErDatalag())
            continue;
        Post p{l, {}, {}, l->Komfil(), l->FolgerStandardKomfil()};
        l->HentTegneoppsett(p.aktive, p.passive);
        poster_.push_back(std::move(p));
    }
}

void cLagoppsettKopi::GiTilbake() const
{
    if (!admin_)
        return;
    for (const LagPeker& l : admin_->AlleLag()) {
        if (!l->ErDatalag())
            continue;
        const auto funnet = std::find_if(poster_.begin(), poster_.end(),
                                         [&](const Post& p) { return p.lag.lock() == l; });
        if (funnet != poster_.end()) {
            // The command file first: taking one away clears the set-ups'
            // use of it.
            if (l->Komfil() != funnet->komfil)
                l->ByttKommandofil(funnet->komfil);
            l->SettFolgerStandardKomfil(funnet->folgerStandard);
            l->SettTegneoppsettAktive(funnet->aktive);
            l->SettTegneoppsettPassive(funnet->passive);
            continue;
        }
        cLagTegneoppsett a, p;
        l->HentTegneoppsett(a, p);
        if (a.TegnData || p.TegnData)
            continue;
        a.TegnData = p.TegnData = true;
        l->SettTegneoppsettAktive(a);
        l->SettTegneoppsettPassive(p);
    }
}
