// Opening a GML document into the base: the document is read into a ZOZO
// work file in its index folder, which the base then handles like any ZOZO
// file. The work file and its index are reused while the document's size
// and modification time are those they were made from. Closing writes a
// changed document back through the same driver; both live here, beside the
// GML reader, so that the core's own files include nothing of the XML side.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "CGMLDatafil.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "Folders.h"
#include "LI_Kataloger.h"
#include "CTirboMsgHandler.h"
#include "CTirboTjenester.h"
#include "CTirboUnntak.h"
#include "GmlKildekart.h"
#include "LC_Endringsmerke.h"
#include "LC_SkrivefeilVakt.h"
#include "LI_Aktuell.h"
#include "TbXerces.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Journal.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "VisXmlMelding.h"

namespace xu = xercesc;

namespace {

// The expanded path with ".gml" when it has no extension, the document
// looked up without regard to case; empty when it cannot be made absolute.
std::u16string gmlSti(std::u16string_view navn, std::u16string& filnavn)
{
    std::u16string full = UT_UtvidSti(navn);
    if (full.empty())
        return full;
    if (UT_SplittSti(full).endelse.empty())
        full += u".gml";
    full = UT_FinnUansettStorrelse(full);
    filnavn = UT_SplittSti(full).navn;
    return full;
}

// Whether the document is the one the work file was made from: its size and
// time in the record, and to the nanosecond, with its identity and status
// change time, in the index's own record.
bool likTid(const LC_FILADM& f, const std::u16string& sti)
{
    int64_t storrelse = -1;
    UT_FILTID tid{};
    if (UT_FilStorrelse64(sti.c_str(), &storrelse) != 0 || UT_FilTid(sti.c_str(), &tid) != 0)
        return false;
    const int16_t t[6] = {tid.aar, tid.maaned, tid.dag, tid.time, tid.minutt, tid.sekund};
    UT_FILSTAT naa;
    return f.n64GmlStorrelse == static_cast<uint64_t>(storrelse) && std::equal(t, t + 6, f.GmlTid) &&
           UT_LesFilstat(sti.c_str(), &naa) && UT_UendretFil(f.GmlLagret, naa);
}

// A document whose status alone moved since its work file was made (a
// touch, chmod, chown or link, also one made while the opening that made it
// ran) is still the one the work file holds while its bytes give the
// fingerprint of the map, which names the bytes that opening read: the base
// then knows it as it is now.
bool bareStatusFlyttet(CTirbo& t, LC_FILADM& f, const std::u16string& sti)
{
    UT_FILSTAT naa;
    GmlKildekart kart;
    UT_FILTID tid{};
    // The map is read only where the file is the same, of the same size; its
    // reading asks the bytes where its state is not the map's.
    if (!UT_LesFilstat(sti.c_str(), &naa) || !UT_SammeFilOgLengde(f.GmlLagret, naa) ||
        !GmlLesKildekart(GmlKildekartSti(t, sti), sti, kart) || !kart.harBytesAvtrykk ||
        !UT_SammeFilOgLengde(kart.fil, naa) || UT_FilTid(sti.c_str(), &tid) != 0)
        return false;
    f.GmlLagret = naa;
    f.n64GmlStorrelse = static_cast<uint64_t>(naa.storrelse);
    const int16_t t6[6] = {tid.aar, tid.maaned, tid.dag, tid.time, tid.minutt, tid.sekund};
    std::copy(t6, t6 + 6, f.GmlTid);
    return true;
}

// The groups' serial numbers in the order of the group table.
std::vector<LC_SNR_REKKE> snrRekker(CTirbo& t, LC_FILADM* f)
{
    std::vector<int32_t> nr(static_cast<size_t>(std::max(f->lMaxSnr + 1, 0)), -1);
    for (int32_t snr = 0; snr <= f->lMaxSnr; ++snr)
        nr[static_cast<size_t>(snr)] = t.LI_GetSnr(f, snr);
    return LC_SnrRekker(nr);
}

// A work file with the user's changes whose index was built anew from its
// text (after a crash) numbers its groups by their places in the text,
// while the map of the document's bytes names them by the numbers the mark
// knew: the writing of the document is told the new numbers through the
// groups' serial numbers (a group no longer there is named by none, and its
// feature is dropped as a deleted one). Nothing is written: the mark and
// the map stay as they are until the document is written, so a crash
// before that finds them so again. A map the mark does not know is not
// taken.
void kartNumre(CTirbo& t, LC_FILADM* f, const std::u16string& dokument, const LC_ENDRINGSMERKE& merke)
{
    f->GmlKartNr.clear();
    f->bGmlKartFremmed = false;
    if (snrRekker(t, f) == merke.snr)
        return;
    UT_FILSTAT kart;
    if (!LC_SomMerket(merke.kart, GmlKildekartSti(t, dokument), &kart)) {
        f->bGmlKartFremmed = true;
        return;
    }
    for (const LC_SNR_REKKE& r : merke.snr) {
        if (f->GmlKartNr.size() < static_cast<size_t>(r.nr + r.antall))
            f->GmlKartNr.resize(static_cast<size_t>(r.nr + r.antall), INT32_MAX);
        for (int32_t i = 0; i < r.antall; ++i) {
            const int32_t nr = t.LI_GetSnr(f, r.snr + i);
            f->GmlKartNr[static_cast<size_t>(r.nr + i)] = nr >= 1 ? nr : INT32_MAX;
        }
    }
}

// A document whose status alone moved since the changes were made (a
// touch, a sync tool's chmod or chown, a backup's hard link) is still the
// one they are for while its bytes, read whole, are those of the map the
// mark knows. The mark may know a later status of the file the map was
// made from (a close cut short notes the state it checked).
bool sammeBytes(CTirbo& t, const std::u16string& dokument, const LC_ENDRINGSMERKE& merke)
{
    const std::u16string sti = GmlKildekartSti(t, dokument);
    UT_FILSTAT kartNaa;
    GmlKildekart kart;
    return LC_SomMerket(merke.kart, sti, &kartNaa) && GmlLesKildekart(sti, dokument, kart) &&
           kart.harBytesAvtrykk && UT_SammeFilOgLengde(kart.fil, merke.dokument);
}

// The base's errors while a work file and its index are made, kept.
class ArbeidsfilMeldinger : public CTirboMsgHandler {
public:
    struct Melding {
        int16_t nr;
        std::u16string etikett, tekst;
    };
    ArbeidsfilMeldinger() { m_ucError = 1; }
    void Error(int16_t nr, std::u16string_view etikett, std::u16string_view tekst) override
    {
        meldinger.push_back(Melding{nr, std::u16string(etikett), std::u16string(tekst)});
    }
    // Whether what failed was a write the disk had no room for: the base's
    // texts end with the system's reason.
    bool UtenPlass() const
    {
        return std::any_of(meldinger.begin(), meldinger.end(),
                           [](const Melding& m) { return LC_GrunnErFullDisk(m.tekst); });
    }
    std::vector<Melding> meldinger;
};

} // namespace

// The private folder of a document read only while another holds it, for
// the opening (the index folders of the document are made there); removed
// again unless the opening kept it for the file.
struct CTirbo::PrivatLesing {
    CTirbo& t;
    const std::u16string& dokument;
    std::u16string mappe;   // ending in '/'; empty: the document's own folders
    std::u16string hvorfor; // why it is read only
    bool behold = false;
    PrivatLesing(CTirbo& t, const std::u16string& dokument) : t(t), dokument(dokument) {}
    ~PrivatLesing()
    {
        t.m_PrivatDokument.clear();
        t.m_PrivatMappe.clear();
        if (!mappe.empty() && !behold) {
            std::error_code ec;
            std::filesystem::remove_all(UT_TilPath(mappe), ec);
        }
    }
    PrivatLesing(const PrivatLesing&) = delete;
    PrivatLesing& operator=(const PrivatLesing&) = delete;
    bool Lag(int* feil)
    {
        try {
            mappe = UT_FraPath(plat::makeTempFolder("ZozoSkimra-les-")) + u"/";
        } catch (const std::system_error& e) {
            *feil = e.code().value();
            return false;
        }
        t.m_PrivatDokument = dokument;
        t.m_PrivatMappe = mappe;
        return true;
    }
    bool Behold() { return behold = !mappe.empty(); }
};

int16_t CTirbo::LC_OpenGml(CTbGmlFil* driver, std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift,
                           LC_FILADM** ppFil, int16_t* status)
{
    *ppFil = nullptr;
    if (!m_pBase) {
        LC_Error(1005, u"(LO_SjekkTirboInitiert)", u"");
        *status = EINVAL;
        return 0;
    }
    if (!filnavn.empty() && UT_ErBlank(filnavn.back())) {
        LC_Error(1120, u"(LO_SjekkTirboInitiert)", filnavn);
        *status = EINVAL;
        return 0;
    }
    LC_LukkDatastrom();
    struct GmlAapning {
        bool& flagg;
        const bool var = flagg;
        ~GmlAapning() { flagg = var; }
    } gmlAapning{m_bAapnerGml};
    m_bAapnerGml = true;
    std::u16string navn;
    const std::u16string sti = gmlSti(filnavn, navn);
    if (sti.empty() || !driver) {
        *status = EINVAL;
        LC_Error(1101, u"(LC_OpenGml)", LC_Melding(u" %s - %s", filnavn, UT_StrError(EINVAL)));
        return 0;
    }
    if (LC_FILADM* aapen = LC_FinnAapenFil(sti)) {
        *status = LC_APNE_APEN;
        *ppFil = aapen;
        return 0;
    }
    if (!UT_Finnes(sti.c_str())) {
        *status = ENOENT;
        LC_Error(1101, u"(LC_OpenGml)", LC_Melding(u" %s - %s", sti, UT_StrError(ENOENT)));
        return 0;
    }
    // The document has one owner while it is open: the lock another
    // process (or another base) sees is held until the close has written it.
    // A base that only reads takes a document held elsewhere as it stands
    // on disk, into a private folder: the holder's work file, index and
    // changes are the holder's alone.
    UT_FILLAAS laas;
    PrivatLesing privat(*this, sti);
    if (const int e = laas.Ta(sti.c_str())) {
        *status = static_cast<int16_t>(e);
        constexpr std::u16string_view holdt = u"dokumentet er åpnet for endring i et annet program eller en annen "
                                              u"filbase";
        int feil = 0;
        if (e != EACCES || !m_bBareLesing || !privat.Lag(&feil)) {
            const std::u16string hvorfor =
                e != EACCES ? UT_StrError(e)
                : feil      ? UT_Fmt(u"%s, og en mappe å lese det inn i kan ikke lages (%s)", holdt, UT_StrError(feil))
                            : UT_Fmt(u"%s, og kan åpnes når det er lukket der", holdt);
            LC_Error(1101, u"(LC_OpenGml)", LC_Melding(u" %s - %s", sti, hvorfor));
            return 0;
        }
        privat.hvorfor = UT_Fmt(u"%s; det er lest slik det står på disken og kan ikke endres her", holdt);
    }
    std::u16string arbeidsKatalog, idxKatalog;
    LI_LagIdxKatalog(arbeidsKatalog, sti, true);
    LI_LagIdxKatalog(idxKatalog, sti, false);
    const std::u16string arbeid = arbeidsKatalog + navn + u".sos";
    // The work folder holds the document's text: no one the document does
    // not let read it reads it there.
    const auto lagArbeidsKatalog = [&] {
        LI_LagKatalogHusk(arbeidsKatalog);
        LI_StengKatalogEtterFil(arbeidsKatalog, sti);
    };
    lagArbeidsKatalog();
    LI_LagKatalogHusk(idxKatalog);

    // A work file that is dropped is never written back over the document:
    // the document is read again (a reading that failed, or a document
    // changed since its work file was made).
    auto glem = [&](LC_FILADM* f) {
        for (int32_t nr = 0; nr < f->lAntGr; ++nr)
            LI_ClrBtNr(f, nr, 28);
    };
    auto gjorGml = [&](LC_FILADM* f) {
        f->Navn = sti;
        f->ArbeidsNavn = arbeid;
        f->ulFilType = LC_FILTYPE_GML;
        f->PrivatMappe = privat.mappe;
    };

    LC_FILADM* pFil = nullptr;
    bool lest = false;
    // After a build the disk stopped and the reading said so: what the
    // work file's removal meets is held back.
    std::optional<HL_Demper> etterSkrivefeil;
    bool gjenbrukt = false;
    // Changes an earlier session left unwritten (a crash, a close whose
    // write-back failed) are taken up: the user is told once it is open.
    bool tattOpp = false;
    UT_FILSTAT dokument;
    UT_LesFilstat(sti.c_str(), &dokument);
    // The user's changes in the work file are taken whatever the index
    // mode (a new index is built from the work file's text); a work file
    // that may hold changes but cannot be taken is set aside below.
    LC_ENDRINGSMERKE merke;
    std::u16string hvorfor;
    // The bytes are read only where the document's status moved, and once.
    bool bareStatus = false;
    const auto endringerNaa = [&] {
        const LC_ENDRINGER e = LC_Endringer(arbeid, sti, dokument, &merke, &hvorfor);
        if (e != LC_ENDRINGER::Status)
            return e;
        bareStatus = bareStatus || sammeBytes(*this, sti, merke);
        if (!bareStatus)
            return LC_ENDRINGER::Fremmede;
        hvorfor.clear();
        return LC_ENDRINGER::Egne;
    };
    LC_ENDRINGER endringer = endringerNaa();
    if (endringer == LC_ENDRINGER::Egne && UT_FinnesStreng(UT_JournalSti(arbeid))) {
        // A write a crash cut short is undone before the work file is taken,
        // its mark told the text's state before the journal goes; one that
        // does not fit leaves the text as it is, which its mark then tells.
        std::u16string hva;
        int feil = 0;
        UT_SpillAvJournal(arbeid, &hva, &feil, 1,
                          [&arbeid](const UT_FILSTAT& s) { return LC_MerkArbeidsfil(arbeid, s); });
        if (!hva.empty())
            HL_Logg(hva);
        endringer = endringerNaa();
    }
    // A close cut short before its rename, or before it removed the
    // document it had put aside, left that file beside the document.
    if (endringer != LC_ENDRINGER::Ingen)
        LC_FjernAvbruttNyVersjon(sti, merke);
    if (endringer == LC_ENDRINGER::Skrevet) {
        // The document holds the changes: a close cut short after its
        // write-back. Read again from it, as after a close.
        LC_FjernEndringsmerke(arbeid);
        endringer = LC_ENDRINGER::Ingen;
    }
    const bool endret = endringer == LC_ENDRINGER::Egne;
    if (idxModus == LC_IDX_GJENBRUK || (idxModus == LC_IDX_BYGG && endret)) {
        int16_t st = 0;
        // A work file is taken only with a record that it is on the disk:
        // the index's record, which a close writes once the text is
        // flushed, or the mark of its changes. Any other (a build cut
        // short, one a crash may have left unflushed) is made again without
        // being read.
        LI_AKTUELL akt;
        const bool paaDisk = endret || (endringer == LC_ENDRINGER::Ingen && LI_LesAktuell(idxKatalog, &akt, 2));
        if (paaDisk && UT_Finnes(arbeid.c_str()) && LC_OpenSos(arbeid, idxModus, 0, &pFil, &st) && st == 0) {
            gjorGml(pFil);
            // One whose text does not name this document and itself (made
            // by an earlier version, or another's) is made anew.
            const bool gjeldende = (likTid(*pFil, sti) || (!endret && bareStatusFlyttet(*this, *pFil, sti))) &&
                                   LC_ErGmlKilde(LC_LesGmlKilde(arbeid), arbeid, sti);
            if (!gjeldende && endret) {
                // Its changes, which a crash kept from the document: it is
                // the document's, and every group goes to it at the close
                // (those as they were read are copied as they stand).
                pFil->n64GmlStorrelse = static_cast<uint64_t>(dokument.storrelse);
                UT_FILTID tid{};
                if (UT_FilTid(sti.c_str(), &tid) == 0) {
                    const int16_t t[6] = {tid.aar, tid.maaned, tid.dag, tid.time, tid.minutt, tid.sekund};
                    std::copy(t, t + 6, pFil->GmlTid);
                }
                // The document as the mark knows it, whose status may have
                // moved since (the base's own backup link, a touch, chmod or
                // link of another program: the write-back asks its bytes
                // then). A change keeps the mark, and with it the serial
                // numbers the map names the groups by.
                pFil->GmlLagret = merke.dokument;
                for (int32_t nr = 1; nr < pFil->lAntGr; ++nr)
                    LI_SetBtNr(pFil, nr, 28);
            }
            if (gjeldende || endret) {
                lest = true;
                gjenbrukt = true;
                tattOpp = endret;
                if (endret)
                    kartNumre(*this, pFil, sti, merke);
                // Its mark is the text's: each change tells it the text's state.
                pFil->bVarig = endret;
            } else {
                glem(pFil);
                LC_CloseDatafil(pFil, LC_IDX_SLETT, 1);
                pFil = nullptr;
            }
        } else if (pFil && st != LC_APNE_APEN) {
            glem(pFil);
            LC_CloseDatafil(pFil, LC_IDX_SLETT, 1);
            pFil = nullptr;
        }
        if (!lest && endret)
            hvorfor = UT_Fmt(u"arbeidsfilen %s med endringene kan ikke åpnes", arbeid);
        idxModus = LC_IDX_BYGG;
    } else if (idxModus != LC_IDX_BYGG) {
        *status = LC_APNE_LESEFEIL;
        return 0;
    }

    if (!lest) {
        // Changes that cannot be taken are never dropped without a word,
        // nor written over the document as it is now: the work file is set
        // aside beside it, as an editor keeps a recovery file, and the
        // document is read as it stands.
        if (LC_HarEndringer(arbeid)) {
            int feil = 0;
            const std::u16string tilSide = LC_LeggArbeidsfilTilSide(arbeid, sti, &feil);
            if (tilSide.empty()) {
                *status = static_cast<int16_t>(feil ? feil : EIO);
                LC_Error(1101, u"(LC_OpenGml)",
                         UT_Fmt(u" %s - %s, og arbeidsfilen kan ikke legges til side (%s); den står der den står, og "
                                u"dokumentet åpnes ikke",
                                sti, hvorfor, UT_StrError(feil)));
                return 0;
            }
            VisXmlMelding(1, 0, 0,
                          UT_Fmt(u"%s: %s. Arbeidsfilen med endringene som ikke er skrevet til dokumentet, er lagt "
                                 u"til side som %s; dokumentet leses som det er nå.",
                                 sti, hvorfor, tilSide));
        }
        LI_SlettIdx(sti);
        lagArbeidsKatalog();
        LI_LagKatalogHusk(idxKatalog);
        // The reader writes the document's own coordinates into the work
        // file, so a common coordinate system is off while it reads (the
        // base would take them for working coordinates); the work file is
        // opened again afterwards and indexed in the working system like
        // any other file.
        struct FellesSys {
            LC_BASEBLOKK& b;
            const uint8_t paa = b.ucFellesSys;
            const int16_t koordsys = b.sFellesKoordsys;
            const uint32_t geokoord = b.ulFellesGeokoord;
            void tilbake() const
            {
                b.ucFellesSys = paa;
                b.sFellesKoordsys = koordsys;
                b.ulFellesGeokoord = geokoord;
            }
            ~FellesSys() { tilbake(); }
        } felles{*m_pBase};
        m_pBase->ucFellesSys = 0;
        // Nothing of the work file is flushed while it is built: it is the
        // document's until a change is written into it. What the base says
        // of the work file and its index being made is held until it is
        // known whether the disk had no room for them: that the reading says
        // in its own words, naming the work file and the room left.
        // The room the work file's disk has left, as the reading says it.
        const auto ledigPlass = [&] { return LC_LedigPlassTekst(arbeidsKatalog, u"den"); };
        int16_t st = 0;
        bool laget = false;
        ArbeidsfilMeldinger meldinger;
        {
            CTirboMsgHandler* forrige = m_pMsgHandler;
            m_pMsgHandler = &meldinger;
            laget = HO_New(arbeid, 0, 0.0, 0.0, 0.001, 0.001, 0.001, -1.0, -1.0, 1.0, 1.0, false) &&
                    LC_OpenSos(arbeid, LC_IDX_BYGG, 0, &pFil, &st) && pFil;
            m_pMsgHandler = forrige;
        }
        if (!laget) {
            *status = st != 0 ? st : static_cast<int16_t>(LC_APNE_LESEFEIL);
            if (meldinger.UtenPlass()) {
                std::error_code ec;
                std::filesystem::remove(UT_TilPath(arbeid), ec);
                LI_SlettIdx(sti);
                VisXmlMelding(5, 0, 0, UT_Fmt(u"Arbeidsfilen %s kunne ikke lages%s", arbeid, ledigPlass()), sti);
            } else {
                for (const ArbeidsfilMeldinger::Melding& m : meldinger.meldinger)
                    LC_Error(m.nr, m.etikett, m.tekst);
            }
            return 0;
        }
        for (const ArbeidsfilMeldinger::Melding& m : meldinger.meldinger)
            LC_Error(m.nr, m.etikett, m.tekst);
        gjorGml(pFil);
        // The document as it is read, which the work file's head names.
        pFil->GmlLagret = dokument;
        {
            // As in a ZOZO file's first reading, the groups' rectangles wait
            // for the geographical index until it is first needed. The tree
            // is then the one built at once: a group of the reading gets one
            // rectangle (a placeholder has none until its feature fills it),
            // and a surface's own follows its point's as it would go in.
            struct GeoVent {
                bool& flagg;
                const bool var = flagg;
                ~GeoVent() { flagg = var; }
            } geoVent{m_bGeoVent};
            m_bGeoVent = !m_bEnkelIndeks;
            Bygging bygging(*this, pFil);
            // What the base says of writes the disk had no room for, the
            // reading says in its own words below.
            LC_SkrivefeilVakt skrivefeil(*this);
            try {
                lest = driver->LesGml(sti, this, pFil, fremdrift);
                if (lest && pFil->lAntGr > 1 && pFil->HodeOmr[0] == -1.0 && pFil->HodeOmr[1] == -1.0 &&
                    pFil->HodeOmr[2] == 1.0 && pFil->HodeOmr[3] == 1.0) {
                    // No envelope in the document: the area of its groups, as
                    // a part of the build.
                    double omr[4];
                    if (LC_OmrFraGrupper(pFil, omr)) {
                        const LC_BGR hode{pFil, 0};
                        if (LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) == L_HODE) {
                            LC_PutOmr(omr[0], omr[1], omr[2], omr[3]);
                            LC_WxGr(LC_SKRIV_NAA);
                        }
                        m_pBase->ucOmrCachet = 0;
                    }
                }
                if (lest)
                    bygging.Fullfor();
            } catch (const CTirboFilFeil& e) {
                // A build the disk stopped (reported where it happened): the
                // groups' marks are the build's, not changes, and the work
                // file goes as any failed reading's does. The reading says
                // it ends there, with the room the disk has left; nothing more
                // is written to the work file. A document with more names
                // than the work file's table holds was refused saying so.
                lest = false;
                LC_ForkastVentende(pFil);
                if (e.nr != 1021) {
                    if (skrivefeil.UtenPlass(arbeidsKatalog))
                        skrivefeil.Forkast();
                    skrivefeil.Slipp();
                    VisXmlMelding(5, 0, 0,
                                  UT_Fmt(u"Arbeidsfilen %s kunne ikke skrives ferdig%s", arbeid, ledigPlass()), sti);
                }
                etterSkrivefeil.emplace();
            }
        }
        pFil->GmlLagret = dokument;
        felles.tilbake();
        if (lest && felles.paa) {
            const uint64_t storrelse = pFil->n64GmlStorrelse;
            int16_t tid[6];
            std::copy(pFil->GmlTid, pFil->GmlTid + 6, tid);
            glem(pFil);
            // Closed and opened again by this opening alone: the build's
            // mark stays, the text is not flushed, and the index's record
            // stays in the base.
            struct EgenBygging {
                std::u16string& sti;
                ~EgenBygging() { sti.clear(); }
            } egen{m_EgenBygging};
            m_EgenBygging = arbeid;
            pFil->bGjenaapnes = true;
            LC_CloseDatafil(pFil, LC_IDX_LAGRE, 1);
            pFil = nullptr;
            LC_OppdaterFellesKoordsys();
            int16_t st = 0;
            // A work file gone meanwhile is no empty document.
            if (!LC_OpenSos(arbeid, LC_IDX_GJENBRUK, 0, &pFil, &st) || !pFil || st != 0) {
                m_pBase->AktIMinneKatalog.clear();
                if (pFil)
                    LC_CloseDatafil(pFil, LC_IDX_SLETT, 0);
                *status = st != 0 && st != LC_APNE_NY ? st : static_cast<int16_t>(LC_APNE_LESEFEIL);
                return 0;
            }
            m_pBase->AktIMinneKatalog.clear();
            gjorGml(pFil);
            pFil->bByggemerke = true;
            pFil->GmlLagret = dokument;
            pFil->n64GmlStorrelse = storrelse;
            std::copy(tid, tid + 6, pFil->GmlTid);
        }
    }

    if (lest) {
        // A reused work file keeps its marks: changes that could not be
        // written to the document last time are written at the next close.
        for (int32_t nr = 0; nr < pFil->lAntGr && !gjenbrukt; ++nr)
            LI_ClrBtNr(pFil, nr, 28);
        LI_SaveAdm(pFil);
        pFil->Dokumentlaas = std::move(laas);
        if (privat.Behold()) {
            // Read only: the base writes nothing into it, and says why.
            pFil->sAccess = 0;
            LC_Error(1177, u"(LC_OpenGml)", LC_Melding(u" %s - %s", sti, privat.hvorfor));
        }
        if (tattOpp)
            LC_Error(1179, u"(LC_OpenGml)", LC_Melding(u" %s", sti));
        *status = 0;
        *ppFil = pFil;
        return 1;
    }
    if (m_AktBgr.pFil == pFil)
        LC_TomBuffer();
    *status = LC_APNE_LESEFEIL;
    glem(pFil);
    LC_CloseDatafil(pFil, LC_IDX_SLETT, 1);
    return 0;
}

namespace {

// What tries the changes of an open document against its form: its writer,
// with the grammar its reading kept, as the write-back will have it.
struct GmlProver {
    explicit GmlProver(CTirbo* t) : h(t) {}
    CTbSkjemaHandler h;
    std::optional<xu::XMLGrammarPoolImpl> pool;
    std::unique_ptr<CGMLDatafil> dokument;
};

// The one of the document, made at its first use.
std::shared_ptr<GmlProver> gmlProver(CTirbo* t, LC_FILADM* pFil, CZozoObjDef* objDef)
{
    std::shared_ptr<GmlProver> p = std::static_pointer_cast<GmlProver>(pFil->GmlProver);
    if (!p) {
        p = std::make_shared<GmlProver>(t);
        p->pool.emplace(xu::XMLPlatformUtils::fgMemoryManager);
        if (!p->h.LastLagretGrammatikk(pFil->Navn, &*p->pool))
            p->pool.reset();
        p->dokument = std::make_unique<CGMLDatafil>(t, pFil);
        p->dokument->SettSkjemaHandler(&p->h);
        if (p->pool)
            p->dokument->SettGrammatikk(&*p->pool);
        p->dokument->SettObjDef(objDef);
        pFil->GmlProver = p;
    }
    return p;
}

} // namespace

bool CTirbo::GmlTarSletting(LC_FILADM* pFil, int32_t nr, std::u16string& hvorfor)
{
    // Only a document that is one geometry or one feature cannot lose it;
    // nothing else is read for that.
    hvorfor.clear();
    const int rot = nr < 1 ? 0 : GmlKildekartRot(GmlKildekartSti(*this, pFil->Navn), pFil->Navn).value_or(0);
    if (rot == 0)
        return true;
    hvorfor = rot == 1 ? u"Dokumentet er én geometri; en slettet geometri kan ikke skrives tilbake til det"
                       : u"Dokumentet er ett objekt; det slettede objektet kan ikke skrives tilbake til det";
    return false;
}

bool CTirbo::GmlDokumentSomKjent(LC_FILADM* pFil)
{
    if (pFil->GmlLagret.storrelse < 0)
        return true;
    // One look at its state: a change asks no more, unless it moved.
    UT_FILSTAT naa;
    if (!UT_LesFilstat(pFil->Navn.c_str(), &naa))
        return false;
    if (UT_UendretFil(pFil->GmlLagret, naa) ||
        (pFil->GmlGodtatt.storrelse >= 0 && UT_UendretFil(pFil->GmlGodtatt, naa)))
        return true;
    // A touch, chmod, chown or link: the bytes, read once, are those the
    // map was made from.
    GmlKildekart kart;
    if (!UT_SammeFilOgLengde(pFil->GmlLagret, naa) ||
        !GmlLesKildekart(GmlKildekartSti(*this, pFil->Navn), pFil->Navn, kart) || !kart.harBytesAvtrykk ||
        !UT_SammeFilOgLengde(kart.fil, naa))
        return false;
    pFil->GmlGodtatt = naa;
    return true;
}

std::u16string CTirbo::GmlLeggTilSideVedEndring(LC_FILADM* pFil)
{
    const std::u16string zozo = LC_GetZozoNavn(pFil);
    int feil = 0;
    const std::u16string til = LC_HarEndringer(zozo) ? LC_LeggArbeidsfilTilSide(zozo, pFil->Navn, &feil)
                                                     : std::u16string();
    if (til.empty())
        return UT_Fmt(u"%s er endret av et annet program mens det var åpent, og er ikke skrevet over. Endringen er "
                      u"ikke skrevet til dokumentet, og arbeidsfilen med den kan ikke legges til side (%s); "
                      u"endringene er tatt vare på i arbeidsfilen %s.",
                      pFil->Navn, UT_StrError(feil ? feil : EIO), zozo);
    // Set aside, the work file holds nothing of the user's any more, and
    // nothing more goes into it.
    pFil->bVarig = false;
    pFil->GmlLagtTilSide = til;
    for (int32_t nr = 0; nr < pFil->lAntGr; ++nr)
        LI_ClrBtNr(pFil, nr, 28);
    return UT_Fmt(u"%s er endret av et annet program mens det var åpent, og er ikke skrevet over. Endringen er ikke "
                  u"skrevet til dokumentet: arbeidsfilen med den og de andre endringene som ikke er skrevet dit, er "
                  u"lagt til side som %s; dokumentet tar ingen flere endringer før det er lukket og åpnet på nytt.",
                  pFil->Navn, til);
}

bool CTirbo::GmlTarEndring(LC_FILADM* pFil, int32_t nr, std::u16string& hvorfor)
{
    if (!InitierXerces())
        return true;
    try {
        std::shared_ptr<GmlProver> p = gmlProver(this, pFil, m_pObjDef);
        return p->dokument->ProvEndring(nr, hvorfor);
    } catch (const CTirboFilFeil&) {
        throw;
    } catch (const CTirboUnntak&) {
        // What cannot be tried is tried again by the write-back, which tells.
    } catch (const std::exception&) {
    }
    return true;
}

bool CTirbo::SkrivGmlTilbake(LC_FILADM* pFil)
{
    // The document is written anew: what tried changes against the one read
    // goes with it.
    pFil->GmlProver.reset();
    if (!InitierXerces())
        return false;
    CTbSkjemaHandler h(this);
    CTbGmlFil driver(&h);
    const GmlSkriving r = driver.SkrivGml(pFil, m_pObjDef);
    if (r == GmlSkriving::Skrevet)
        return true;
    // A refusal has said why and where the changes are; a cancelled write
    // has said nothing.
    if (r == GmlSkriving::Avbrutt)
        HL_Logg(LC_HarEndringer(pFil->ArbeidsNavn)
                    ? UT_Fmt(u"%s er ikke skrevet; endringene er tatt vare på i arbeidsfilen %s\r\n", pFil->Navn,
                             pFil->ArbeidsNavn)
                    : UT_Fmt(u"%s er ikke skrevet\r\n", pFil->Navn));
    return false;
}
