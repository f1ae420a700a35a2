#pragma once
// What a ZOZO group's text says, word by word, in the form the writer keeps
// it: two texts of a group have the same form when writing one of them
// anew gives back all the other holds. The form leaves out what the writer
// is meant to normalise and what holds nothing: line ends, runs of blanks,
// lines of blanks and "!", where a name's parameters or a property's lines
// break, the coordinate names (a point keeps whether its third number is a
// height or a depth), the form of a coordinate, a height and a serial
// number (their values stay), where a point's ...KP stands among its
// information, and a ...KP 0. Everything else is kept word for word, and a
// point is a line that begins with a number under a coordinate name, or
// the numbers after such a name: point information that a reading folds
// into the point before (a new point with no ..NØ between) has another
// form than the points the text has.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LB_Tekstform {
public:
    LB_Tekstform() = default;
    // Begins the form of a text (after its name line, when etterNavnelinjen);
    // what was taken before is forgotten, the room kept. erGruppenavn:
    // whether a word of one dot begins a group (a group name the file knows,
    // or .SLUTT). medLinjer: the line of each token is kept (Linjer).
    void Begynn(std::function<bool(std::u16string_view)> erGruppenavn, bool etterNavnelinjen = false,
                bool medLinjer = false);

    // Takes the next line of the group's text as the reader has it (decoded,
    // tabs outside quotes as blanks, the blanks at its end gone); linje is
    // its number from 0. False when a word of it begins the next group: that
    // word and what follows are not the group's.
    bool Linje(std::u16string_view tekst, int32_t linje);

    // The form of the lines taken: one token a line ("\n" ends each).
    const std::u16string& Form();

    // The line each token of the form came from (Begynn with medLinjer).
    const std::vector<int32_t>& Linjer() const { return m_Linjer; }

private:
    enum class Del { Navn, Serienummer, Egenskaper, Koordinater };
    bool ord(std::u16string_view o, bool forstePaaLinjen, int32_t linje);
    void legg(char16_t slag, std::u16string_view tekst, int32_t linje);
    void avsluttPar();
    void avsluttPunkt();

    std::function<bool(std::u16string_view)> m_ErGruppenavn;
    Del m_Del = Del::Navn;
    bool m_MedLinjer = false;
    std::u16string m_Form;
    std::vector<int32_t> m_Linjer;
    // The coordinate name last met: u'#' ..NØ, u'h' ..NØH, u'd' ..NØD.
    char16_t m_Slag = u'#';
    // The next number begins a point (it follows a coordinate name).
    bool m_NyttPunkt = false;
    // The point being read: its numbers, its information (pairs of a name
    // and its values) and its KP numbers, told when it ends.
    bool m_IPunkt = false;
    bool m_LesTall = false;
    int m_AntTall = 0;
    int32_t m_PunktLinje = 0;
    std::u16string m_Tall, m_Par, m_Kp, m_Aapent, m_KpTall;
    std::vector<int32_t> m_ParLinjer, m_KpLinjer;
    bool m_ParAapent = false;
    int32_t m_AapentLinje = 0;
    int32_t m_SisteLinje = 0;
};
