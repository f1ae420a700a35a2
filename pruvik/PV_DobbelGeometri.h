#pragma once
// The passes of the object stage over the whole base: the marking of line
// groups that no surface uses as boundary, and the double-geometry check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CTirbo;
struct LC_FILADM;

namespace pruvik {

// 0, or -1 at a stop.
int16_t qc_merkAvgrensning();
// The marking done ahead, where the file base is opened while nothing else
// uses it; taken by qc_merkAvgrensning when it is of the same file.
void qc_merkAvgrensningForut(CTirbo& t, LC_FILADM& fil);
// Whether a group (by its number in the base) was marked as unused boundary.
bool qc_avgrensningMerket(int32_t gruppenr);
int16_t qc_dobbelGeometri(double toleranse, bool brukObjekttype);
// The search radius of the run's check.
double qc_dobbelToleranse();
// The check's first pass over the file done ahead, on the opening's thread
// (on a reader of the file while the run reads the base); the check waits
// for it and takes it when it is of the same file and tolerance, else does
// it itself.
void qc_dobbelGeometriForut(CTirbo& t, LC_FILADM& fil, double toleranse);
// Forgets what was done ahead, of both, once the opening's thread is done.
void qc_glemDobbelGeometriForut();
// Forget one of them, on that thread itself.
void qc_glemMerkingForut();
void qc_glemDobbelPassForut();
void nullstillDobbelGeometri();
// Off: every line is compared with every line whose box it meets, as the
// tests compare the filtered check against.
void qc_settSegmentfilter(bool paa);
// One element line of a group, its words as qc_ord splits them: each name
// not yet found (at most 32) that is a word of it is found, at its first
// such word, with the word after it as its value when that is a value
// (empty otherwise) where a value is asked for; igjen counts down.
void qc_verdierILinje(std::u16string_view linje, const std::u16string_view* navn, std::u16string* const* verdi,
                      bool* funnet, size_t antall, size_t& igjen);

} // namespace pruvik
