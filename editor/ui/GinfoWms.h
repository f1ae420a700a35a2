#pragma once
// The WMS view of the group-information pane: what a fetched map picture of
// a WMS layer is (the layer, the service and its map layers, the picture
// file and the area it covers) as a page. The service's texts come from
// outside and are shown as text only.
#include <string>
#include <vector>

struct GinfoWmsInfo {
    std::u16string tjeneste;              // the service's title
    std::u16string adresse;               // where the pictures are fetched
    std::vector<std::u16string> kartlag;  // the service's map layers shown
    std::u16string format;                // picture format asked for
    std::u16string bildefil;              // the picture on disk
    std::u16string bildetype;
    bool harOmraade = false;
    double minN = 0, minA = 0, maxN = 0, maxA = 0;
    int desimaler = 2;
    int objektinfo = -1;                  // 1 the service answers GetFeatureInfo, 0 not, -1 unknown
    // The point pointed at and what the service says lies there (plain
    // text from outside: shown escaped, as it came).
    bool harPunkt = false;
    double punktN = 0, punktA = 0;
    enum class Svar { Ingen, Venter, Tekst, Feil } svar = Svar::Ingen;
    std::u16string svartekst;
};

std::u16string GinfoWmsHtml(const GinfoWmsInfo& info);
