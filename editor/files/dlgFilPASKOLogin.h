#pragma once
// "Sett PASKO bruker": the user name and password of the portal's access
// service, a test of them against one of the closed services of the service
// lists, and OK, which stores them enciphered. The test uses what is typed
// without touching the stored credentials.
#include <functional>
#include <string>
#include <vector>

#include "PaskoInnlogging.h"
#include "cKovlaDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class cOppsett;

class dlgFilPASKOLogin : public cKovlaDialog {
public:
    // The ticket request of a test (the service's id, user, password);
    // BestillPaskoBillett against PaskoBillettjeneste by default.
    using Bestilling = std::function<cPaskoBillett(const std::u16string& tjenesteId, const std::u16string& bruker,
                                                   const std::u16string& passord)>;
    // The service lists are read from the folder (ending in "/").
    dlgFilPASKOLogin(cOppsett* oppsett, std::u16string listekatalog, QWidget* forelder, Bestilling bestill = {});

    QLineEdit* Bruker() const { return bruker_; }
    QLineEdit* Passord() const { return passord_; }
    QLineEdit* Status() const { return status_; }
    QCheckBox* VisBillett() const { return visBillett_; }
    QComboBox* Tjenester() const { return tjenester_; }
    // The test ("Utfør test").
    void Test();

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    cOppsett* oppsett_;
    std::u16string listekatalog_;
    Bestilling bestill_;
    std::vector<cTjenesteInfo> tjenesteliste_;
    QLineEdit* bruker_;
    QLineEdit* passord_;
    QLineEdit* status_;
    QCheckBox* visBillett_;
    QComboBox* tjenester_;
};
