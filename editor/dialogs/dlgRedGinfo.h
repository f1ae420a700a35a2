#pragma once
// The group information, head and point dialogs of the current group
// ("Red/Ginfo", "Red/Hode", "Red/Punkt") and the jobs that open them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dlgKovlaEditor.h"

class CTirbo;
class QLineEdit;

// Change marking: the template (empty: off) and the value ("DATO",
// "DATOTID", in any case, or a fixed text). None is set by the program
// until the user sets them; kept for the run.
struct cRedEndringsmerking {
    std::u16string Mal;
    std::u16string Verdi;
};
cRedEndringsmerking& RedEndringsmerking();
// The names of the marking attributes for a change from the starting lines
// to the new ones: each new line without an equal starting line (ignoring
// case and runs of white space), then each starting line that found no equal
// new line. The name is the template, or, when it holds "(", the part before
// "(" followed by the line's ZOZO name without its leading dots. Every line
// is compared.
std::vector<std::u16string> RedMerkenavn(const std::vector<std::u16string>& start,
                                         const std::vector<std::u16string>& nye, std::u16string_view mal);
// The marking value: today ("%4d%02d%02d") for DATO, now
// ("%4d%02d%02d%02d%02d%02d") for DATOTID, else the text.
std::u16string RedMerkeverdi(std::u16string_view verdi);
// Replaces the buffer group's GINFO lines by the lines (appended or deleted
// as the count differs).
void RedSkrivLinjer(CTirbo& base, const std::vector<std::u16string>& linjer);
// The buffer group's GINFO joined with CR LF.
std::u16string RedGinfoTekst(CTirbo& base);
// The elements of a point's PINFO ("...NAME value"), at most eight shown.
std::vector<std::u16string> RedDelPinfo(std::u16string_view pinfo);
// Decimals for a unit: 10 at most 1e-10 ... 4 at most 1e-4, else 3.
int RedDesimaler(double enhet);

class dlgRedGinfo : public dlgKovlaEditor {
public:
    explicit dlgRedGinfo(CTirbo& base, QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onOk() override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    CTirbo& base_;
    std::vector<std::u16string> start_;
    std::u16string objtype_, flagg_, lokalid_;
    bool harObjtype_ = false, harFlagg_ = false, harLokalid_ = false;
};

class dlgRedHode : public dlgKovlaEditor {
public:
    explicit dlgRedHode(QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    bool harFil_ = false;
    // The head's lines that are the base's own, not shown (LC_ErEgenHodelinje).
    std::vector<std::u16string> egne_;
    // The head's lines as the dialog found them.
    std::vector<std::u16string> lest_;
};

class dlgRedKoor : public cKovlaDialog {
public:
    explicit dlgRedKoor(QWidget* forelder);
    QLineEdit* Felt(int id) const;

protected:
    void OnInitDialog() override;
    void onOk() override;
};

// The job bodies of "Red/Ginfo", "Red/Hode" and "Red/Punkt".
void Vi_RedigerGinfo();
void Vi_RedigerHode();
void Vi_RedigerPunkt();
