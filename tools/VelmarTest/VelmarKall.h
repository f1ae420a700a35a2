#pragma once
// The work of VelmarTest without its dialog: the height library that the user
// picked is loaded by its absolute path, initialised with the height file and
// asked for the height at one position. The texts are the dialog's.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {
class DynLib;
}

// The texts of the dialog's fields (UTF-8), as the user left them.
struct VelmarFelt {
    std::string dll;       // the library
    std::string hoydefil;  // the binary height file
    std::string system;    // coordinate system of the position
    std::string sone;      // its zone
    std::string x, y;
};

struct VelmarSvar {
    enum class Utfall { Ok, ManglerFelt, Tallfeil, Lastefeil, Initfeil };
    Utfall utfall = Utfall::ManglerFelt;
    std::string status;   // for the status field
    std::string melding;  // for a message box; empty on success
    int32_t transStatus = 0;
    double hoyde = 0.0;
};

class VelmarKall {
public:
    VelmarKall();
    ~VelmarKall();
    VelmarKall(const VelmarKall&) = delete;
    VelmarKall& operator=(const VelmarKall&) = delete;

    // One press of "Finn Høyde". A library stays loaded until this object
    // goes; loading the same one again takes the loaded one.
    VelmarSvar FinnHoyde(const VelmarFelt& felt);

private:
    std::map<std::filesystem::path, std::unique_ptr<plat::DynLib>> lastet_;
};

// The field's whole text as a whole number that the library's 16 bits hold
// (blanks around it allowed); none otherwise.
std::optional<int16_t> LesHeltall16(std::string_view tekst);
// The field's whole text as a decimal number, with the user's decimal comma
// or a point; none otherwise.
std::optional<double> LesDesimaltall(std::string_view tekst);
