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

// The edited text as GINFO lines: CR dropped, each line trimmed, empty lines
// skipped; a line is taken when it begins with "." or "!" or (medRef) when
// it belongs to a reference block.
std::vector<std::u16string> RedTekstTilLinjer(std::u16string_view tekst, bool medRef);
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

private:
    CTirbo& base_;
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
