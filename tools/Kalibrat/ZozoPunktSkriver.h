#pragma once
// A new ZOZO file of point groups written through the file base: the head
// made by HO_New, the file opened in the base, the head read into the group
// buffer, given its extra lines and its area and written back, then one new
// group after the other. The index that the base builds meanwhile is removed
// when the file is closed.
//
// The operations throw what the file base throws when the file cannot be
// written further (CTirboFilFeil, after its message); the object is left
// closed then.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

class CTirbo;
struct LC_FILADM;

class ZozoPunktSkriver {
public:
    explicit ZozoPunktSkriver(CTirbo& tirbo);
    ~ZozoPunktSkriver();
    ZozoPunktSkriver(const ZozoPunktSkriver&) = delete;
    ZozoPunktSkriver& operator=(const ZozoPunktSkriver&) = delete;

    // Makes the file with its head (HO_New: coordinate system, origin 0 0,
    // one unit for plane, height and depth, the area as minimum east, minimum
    // north, maximum east, maximum north) and opens it in the base with the
    // head in the buffer. False when the file cannot be made (the base has
    // reported why).
    bool Ny(const std::filesystem::path& sti, int16_t koordsys, double enhet, double minA, double minN, double maxA,
            double maxN);
    // The head in the buffer: an extra line, the area (LC_PutOmr); then it is
    // written.
    void LeggTilHodelinje(std::u16string_view linje);
    void SettOmraade(double minA, double minN, double maxA, double maxN);
    // The area 0 0 0 0 of a file without points, written as it is: LC_PutOmr
    // widens an empty extent by a unit on each side.
    void SettTomtOmraade();
    void SkrivHode();
    // A new group with the given name (".PUNKT"), the next serial number, its
    // GINFO lines and one point, written at the end of the data.
    void SkrivPunktGruppe(std::u16string_view gruppenavn, std::span<const std::u16string> ginfo, double ost,
                          double nord);
    // Closes the file in the base, writing what waits; throws CTirboFilFeil
    // when that fails.
    void Lukk();
    // Closes the file after a failure. Never throws.
    void Forkast() noexcept;

private:
    CTirbo& t_;
    LC_FILADM* fil_ = nullptr;
};
