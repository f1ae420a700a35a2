#include "PV_Stadiegang.h"

#include "PV_Filbase.h"
#include "PV_Gruppe.h"
#include "PV_Kjoring.h"
#include "PV_Register.h"
#include "PV_Utsatt.h"

namespace pruvik {

Stadiegang::~Stadiegang() = default;

int16_t gaaGjennom(Stadiegang& stadium) {
    if (int16_t s = stadium.start(); s < 0)
        return s;
    int16_t r = qc_startGrupper();
    while (!gruppe().tokens.empty() && stadium.aktiv()) {
        if (qc_fremdriftGruppe() < 0)
            return -1;
        if (stadium.gruppe(r) < 0)
            break;
        if (gruppe().slutt)
            break;
        r = qc_lesGruppeBase();
    }
    return stadium.slutt();
}

namespace {

struct Del {
    Basestadium* stadium = nullptr;
    Utsatt utsatt;
    int16_t start = 0;    // what its status, first step and start gave
    bool gaar = false;    // still walking
    bool straks = false;  // no stage before it walks: what it does is done at once
};

} // namespace

int16_t gaaSammen(std::vector<Basestadium>& stadier) {
    std::vector<Del> deler;
    deler.reserve(stadier.size());
    // What comes before the walks, stage after stage, as they would come;
    // a stage that ends there ends the run of stages. The first stage that
    // walks, and any before it, do what they do at once, the progress of the
    // walk too; every later stage keeps all of it for its turn.
    bool straks = true;
    for (auto& st : stadier) {
        Del& d = deler.emplace_back();
        d.stadium = &st;
        d.straks = straks;
        MedUtsatt med(d.straks ? nullptr : &d.utsatt);
        int16_t s = st.status ? sendStatus(st.status) : 0;
        if (s == 0 && st.forst)
            s = st.forst();
        if (s == 0 && st.gang)
            s = st.gang->start();
        d.start = s;
        if (s != 0)
            break;
        d.gaar = st.gang != nullptr;
        straks = straks && !d.gaar;
    }
    // Every walk begins at the first group, read by each as its own.
    int16_t r = 0;
    for (auto& d : deler) {
        if (!d.gaar)
            continue;
        MedUtsatt med(d.straks ? nullptr : &d.utsatt);
        r = qc_startGrupper();
    }
    bool stopp = false;
    while (!gruppe().tokens.empty()) {
        bool noen = false;
        for (auto& d : deler) {
            d.gaar = d.gaar && d.stadium->gang->aktiv();
            noen = noen || d.gaar;
        }
        if (!noen)
            break;
        // The group's progress belongs to every stage still walking.
        for (auto& d : deler) {
            if (!d.gaar)
                continue;
            MedUtsatt med(d.straks ? nullptr : &d.utsatt);
            stopp = qc_fremdriftGruppe() < 0 || stopp;
        }
        if (stopp)
            break;
        for (auto& d : deler) {
            if (!d.gaar)
                continue;
            MedUtsatt med(d.straks ? nullptr : &d.utsatt);
            if (d.stadium->gang->gruppe(r) < 0)
                d.gaar = false;
        }
        if (gruppe().slutt)
            break;
        r = qc_lesGruppeBase();
    }
    // Each stage at its turn: what it did, then what follows its walk. A
    // stop in the walk is the stop of the first stage still walking.
    for (auto& d : deler) {
        if (stopp && d.gaar) {
            d.utsatt.utfor(true);
            return -1;
        }
        if (int16_t s = d.utsatt.utfor(stopp); s < 0 && !stopp)
            return s;
        // What the stage registered goes to the message file's lines while
        // the next part is done.
        qc_meldingslinjerForut();
        if (d.start != 0)
            return d.start;
        if (d.stadium->gang)
            if (int16_t s = d.stadium->gang->slutt(); s < 0)
                return s;
        qc_meldingslinjerForut();
    }
    return stopp ? -1 : 0;
}

} // namespace pruvik
