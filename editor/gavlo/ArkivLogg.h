#pragma once
// The archive log of the central database: the log entries that an archive-log
// extract receives as meta objects of its portions, written as the text files
// <archive>.LOG and <archive>.CSV and as ZOZO groups of the archive's data
// file; the client-information feature "log" that a write-back sends along;
// and the count callback of the FeatureMapper.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class FeatureMapper;
class ZdiFeature;
class ZdiGeodataSet;

// What the archive log needs from the task and the coordinate handling: the
// storage coordinate system of an archive (0 when not known) and the
// transformation of points between two systems (false when it failed). The
// program installs them; until then no archive's system is known and nothing
// is transformed.
struct GavloKoordinatTjenester {
    std::function<int16_t(std::u16string_view arkiv)> arkivKoordsys;
    std::function<bool(int16_t fra, int16_t til, int antall, double* ost, double* nord)> transformer;
};
void Gavlo_SettKoordinatTjenester(GavloKoordinatTjenester tjenester);

// Writes the log entries of one portion. The mapper's first portion starts
// both files anew; later portions of the same archive are appended, so the
// files hold the entries of all portions.
void SkrivArkivlogg(FeatureMapper& mapper, std::u16string_view loggfil, std::u16string_view csvfil,
                    const ZdiGeodataSet* sett);

// The client-information feature of a write-back, owned by the caller: the
// logged-on user (whole), the write-back comment ("--" when empty), the task
// and the extract's name, and the program and its version.
ZdiFeature* LagLoggObjekt(std::u16string_view bruker, std::u16string_view kommentar, std::u16string_view oppgave,
                          std::u16string_view omraade);

// The count callback of the FeatureMapper: the number of groups written of an
// archive, shown in the open status dialog through the function it installs.
using GavloTellerVisning = std::function<void(std::u16string_view arkiv, int antall)>;
GavloTellerVisning Gavlo_SettTellerVisning(GavloTellerVisning visning);
void Gavlo_SettTilZozo(std::u16string_view arkiv, int antall);
