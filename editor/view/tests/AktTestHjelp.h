#pragma once
// A layer administration with the standard layers and ZOZO files written for
// the test, installed as the program's, for the current-group and view-tool
// tests.
#include <filesystem>
#include <memory>
#include <string>

#include "CLagAdmin.h"
#include "LC_Typer.h"

class CTirbo;

struct AktTestAdmin {
    AktTestAdmin();
    ~AktTestAdmin();
    // Opens a file written from the text (head of KOORDSYS 22, unit 0.01)
    // into the foreground (bakgrunn false) or background base.
    LC_FILADM* Aapne(const std::string& navn, const std::string& grupper, bool bakgrunn = false);
    CTirbo& Fg();
    CTirbo& Bg();
    // The group with the serial number in the file.
    LC_BGR Gruppe(LC_FILADM* fil, int32_t snr, bool bakgrunn = false);
    // Marks every group of the base as drawn (user bit 2).
    void MerkTegnet(bool bakgrunn = false);

    std::unique_ptr<CLagAdmin> admin;
};

// "N E" lines of a ZOZO group in metres (unit 0.01).
std::string AktNo(double ost, double nord);
