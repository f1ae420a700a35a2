#pragma once
// The node-point settings: set by the settings records, read by the
// node-point computation and the checks. Process-wide and unguarded: the
// checks run on the long-job worker, the hand-over on the UI thread between
// jobs.
#include <cstdint>
#include <string>
#include <vector>

// The node-point settings ("\KP\Oppsett"), defaults as shipped.
struct GP_OPPSETT {
    double toleranse = 0.01;
    double hoydeToleranse = 0.01;
    double toleranseKvadrat = 0.0001;
    int32_t forflytningsfaktor = 3;
    bool knyttAktiveAktive = true;
    bool knyttAktivePassive = false;
    bool knyttAktiveBakgrunn = false;
    bool knuteMotPunkt = false;
    int32_t kpNr = 1;
    bool vekting = true;
    bool knuteHoyde = true;
    int32_t beregnTypeLinje = 0;
    int32_t feilvisning = 1;
    int32_t beregningsModus = 0;
    // The attributes that mark edge groups (at most 2047 characters) and
    // the attributes the copy-data tools copy, one a name.
    std::u16string kantEgenskap = u"..OBJTYPE KartbladKant\r\n..OBJTYPE KartbladKantØK";
    std::vector<std::u16string> kopiEgenskaper;
    // Attributes left out when connection mode compares the groups it joins.
    std::vector<std::u16string> knytningIgnorer = {
        u"..KOPIDATA",        u"...OMRÅDEID", u"...ORIGINALDATAVERT", u"...KOPIDATO", u"..REGISTRERINGSVERSJON",
        u"...PRODUKT",        u"...VERSJON",  u"..IDENT",             u"...NAVNEROM", u"...LOKALID",
        u"...VERSJONID",      u"..OPPDATERINGSDATO", u"..DATAFANGSTDATO"};
};
GP_OPPSETT& GP_Oppsett();
