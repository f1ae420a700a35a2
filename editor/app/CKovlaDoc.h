#pragma once
// The editor's one document. It keeps no map data of its own: the data files
// live in the file bases of the layers of its layer administration, the
// foreground layer's base (editable), the background layer's base (read
// only) and those of further data layers. The bases are used by one thread
// at a time: every use takes the document's base lock (LaasBaser).
//
// The document also answers the command registry's availability questions
// (cKommandoTilstand) and carries the close of all files at exit. The UI
// thread never waits for the base lock (a drawing or a job may hold it for
// long): what it asks (file count, extent, the file list) comes from a
// snapshot that every open and close keeps current.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Kommandoregister.h"
#include "Notify.h"

class CLagAdmin;
class CTirbo;
class cDatalag;
class CTirboTransformasjon;
class CZozoObjDef;
class cParamDoc;

// The document's base lock. Boxes that only inform, raised while it is held,
// are shown once it is released (the UI thread may be busy, and must never
// be asked to show something by a thread that holds a lock it could want).
class cBaseLaas {
public:
    explicit cBaseLaas(std::recursive_mutex& m) : laas_(m) {}

private:
    plat::NotifyDeferral utsatt_; // ends after the lock
    std::unique_lock<std::recursive_mutex> laas_;
};

// One open file as the snapshot keeps it.
struct cApenFil {
    std::u16string navn;
    bool bakgrunn = false;
    int32_t grupper = 0;
    bool forgrunn = false;
    bool gml = false;
};

// A command whose menu item the document answers, with the name under which
// the command registry holds its handler (empty: a menu item without an
// entry, whose handler the program holds itself).
struct cDokumentKommando {
    uint32_t id;
    std::u16string_view navn;
};

class CKovlaDoc final : public cKommandoTilstand {
public:
    CKovlaDoc();
    ~CKovlaDoc() override;
    CKovlaDoc(const CKovlaDoc&) = delete;
    CKovlaDoc& operator=(const CKovlaDoc&) = delete;

    cBaseLaas LaasBaser() const;
    // The bases of the foreground and the background layer.
    CTirbo& Forgrunn();
    CTirbo& Bakgrunn();
    // The layers; the program's administration (HentLagAdmin) while the
    // document lives.
    CLagAdmin& LagAdmin() { return *lagAdmin_; }

    // Opens a data file into the foreground base (or the background base):
    // ZOZO, LAS point clouds, and other vector formats through GDAL. A file
    // that does not exist is reported (message box) and not made. True when
    // the file is open afterwards (also when it was open before).
    bool AapneDatafil(std::u16string_view sti, bool bakgrunn, bool nyIndeks);
    // The same into the base of any data layer.
    bool AapneDatafilILag(std::u16string_view sti, cDatalag& lag, bool nyIndeks);
    // Closes one open file by its path; false when it is not open.
    bool StengDatafil(std::u16string_view sti, bool beholdIndeks);
    // Closes every file of both bases.
    void StengAlleFiler(bool beholdIndeks);
    // The same while the map view shows the wait cursor.
    void StengAlleFilerVentemarkor(bool beholdIndeks);
    // The open files, foreground first, each with its base (true: background)
    // and its group count (snapshot).
    std::vector<cApenFil> Filer() const;
    // The names of the foreground base's files, in its order (snapshot).
    std::vector<std::u16string> ForgrunnFilnavn() const;
    // Whether the file of the name is open in the foreground base
    // (snapshot; the names as CTirbo::LC_FinnAapenFil takes them).
    bool ErAapenIForgrunn(std::u16string_view sti) const;
    // The extent of every open file; false when none is open (snapshot).
    bool HentOmraade(double& minA, double& minN, double& maxA, double& maxN) const;
    // Takes a new snapshot; after a change of the bases made outside the
    // document's own open and close.
    void OppdaterTilstand();
    // Reads again whether the current group counts (AktuellGruppeErMed); on
    // the worker after each job.
    void OppdaterAktuellGruppeErMed();
    // The transformation service of both bases. When it transforms, the
    // bases share one working coordinate system, that of the first file
    // opened, and files of other systems are transformed into it as they
    // are read.
    void SettTransformasjon(CTirboTransformasjon* trans, bool transformerer);
    // The working coordinate system (snapshot; -9999 none) and the
    // transformation between systems (null when the bases do not transform).
    int16_t Koordsys() const;
    CTirboTransformasjon* Transformasjon() const { return transformerer_ ? trans_ : nullptr; }
    // The working coordinate system of the settings on (its code) or off.
    // Off, the bases go on as the opening set them: when they transform,
    // in the system their files were opened in.
    void SettArbeidskoordsys(bool bruk, int16_t kode);
    // While files are opened again in the system they are to be held in
    // (the set-up's job): the system (and geographic flag) an emptied base
    // keeps, in place of its first file's; none after.
    void SettGjenaapningKoordsys(std::optional<std::pair<int16_t, uint32_t>> koordsys);
    // The object-definition catalogue of both bases (null: none).
    void SettObjDef(CZozoObjDef* objDef);
    // Whether a new group of the foreground base gets "..IDENT" (the
    // program settings' LagIdent).
    void SettNyIdentitet(bool paa);
    // The document settings (the application's record).
    void SettParamDoc(cParamDoc* param) { param_ = param; }
    // Takes the application's record (once, at start-up).
    bool KnyttParamDoc();
    cParamDoc* ParamDoc() const { return param_; }

    // The 79 commands of the Fil, Kontroll, Flate, Red, Utvalg and Vis menus
    // that the document answers.
    static std::span<const cDokumentKommando> Kommandoer();
    // Runs one of them through the dispatcher (recorded into a macro,
    // tested for availability, then called); false for a command that is
    // not the document's.
    static bool UtforDokumentKommando(uint32_t id);

    // The exit's confirmation and close of all files: true at once with no
    // files; with spor the user is asked first and may say no (false).
    bool BekreftAvslutning(bool spor);

    // Unused by the program's logic; kept for the framework's questions.
    bool IsModified() const { return endret_; }
    void SetModifiedFlag(bool endret) { endret_ = endret; }

    // cKommandoTilstand
    int32_t AntallFiler() const override;
    bool HarAktuellGruppe() const override;
    int32_t AktuellPunkt() const override;
    bool AktuellGruppeErMed() const override;
    int16_t ForgrunnGavloModus() const override;
    bool UtfilErAapen() const override;
    bool HarKommandofil() const override;

private:
    struct Tilstand {
        std::vector<cApenFil> filer;
        bool harOmraade = false;
        double omraade[4] = {};
        int16_t gavloModus = 0;
        int16_t koordsys = -9999;
    };
    Tilstand les() const;
    void forberedBase(CTirbo& base);

    mutable std::recursive_mutex laas_;
    // Guards only the copy of the snapshot; never held while waiting.
    mutable std::mutex tilstandLaas_;
    Tilstand tilstand_;
    // Whether the current group counts, as last read with the bases free.
    mutable std::atomic<bool> aktuellGruppeErMed_{false};
    std::unique_ptr<CLagAdmin> lagAdmin_;
    std::vector<CTirbo*> datalagBaser() const;
    bool endret_ = false;
    bool transformerer_ = false;
    CTirboTransformasjon* trans_ = nullptr;
    // While the working system is on: the system (and geographic flag) the
    // bases held their files in before.
    std::optional<std::pair<int16_t, uint32_t>> utenArbeidskoordsys_;
    std::optional<std::pair<int16_t, uint32_t>> gjenaapningKoordsys_;
    cParamDoc* param_ = nullptr;
};
