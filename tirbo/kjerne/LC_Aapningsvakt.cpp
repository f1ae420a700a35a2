#include "LC_Aapningsvakt.h"

#include <unistd.h>

#include <string>

#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "UT_Filvakt.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

LC_Aapningsvakt::LC_Aapningsvakt(CTirbo& t) : m_t(t), m_pForrige(t.m_pAapningsvakt)
{
    t.m_pAapningsvakt = this;
}

LC_Aapningsvakt::~LC_Aapningsvakt()
{
    m_t.m_pAapningsvakt = m_pForrige;
    if (m_Fd >= 0)
        ::close(m_Fd);
}

void LC_Aapningsvakt::Start(int fd, LC_FILADM* pFil)
{
    m_pFil = pFil;
    m_pHandler = m_t.LC_GetMsgHandler();
    m_Sti = pFil->Navn;
    // A descriptor of its own on the same file: the base's stream of the
    // file may be closed and opened again by its name meanwhile (and takes
    // its lock anew, which a copy of its descriptor would keep). Where there
    // is none, the file at the name is looked at.
    m_Fd = UT_AapneSammeFil(fd);
    // Watched before its state is taken: a write after that is seen.
    if (m_Fd >= 0)
        m_Vakt = std::make_unique<UT_Filvakt>(m_Fd, UT_TilPath(m_Sti));
    UT_LesFilstat(fd, &m_Start);
}

bool LC_Aapningsvakt::Endret()
{
    if (!Startet())
        return false;
    UT_FILSTAT naa;
    const bool lest = m_Fd >= 0 ? UT_LesFilstat(m_Fd, &naa) : UT_LesFilstat(m_Sti.c_str(), &naa);
    if (!lest || m_Start.storrelse < 0)
        return true;
    const bool vakt = m_Vakt && m_Vakt->Virker();
    // The opening's own readings open and close the file (for update):
    // only another's write, cut, move or removal counts.
    if ((vakt && (m_Vakt->Blikk(false, false) & UT_Filvakt::UT_VAKT_TEKSTEN_ANDRES)) || !UT_SammeFil(m_Start, naa))
        return true;
    // Without the kernel's word, a copy that gave the file its time back
    // shows only in the status change time.
    if (!vakt && naa.ctidNs != m_Start.ctidNs)
        return true;
    return !UT_NavnetLederTil(UT_TilPath(m_Sti), naa.dev, naa.ino);
}

bool LC_Aapningsvakt::Hold(int16_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    if (!Startet() || m_t.LC_GetMsgHandler() != m_pHandler || nr <= 1000 || nr >= 2000)
        return false;
    const char16_t* t = nullptr;
    if (LC_GetFeilmelding(static_cast<int16_t>(nr - 1000), &t) != 4)
        return false;
    m_Holdt.push_back({nr, std::u16string(etikett), std::u16string(tekst)});
    return true;
}

std::u16string LC_Aapningsvakt::Grunn() const
{
    std::u16string grunn;
    for (size_t i = m_LesingFra < m_Holdt.size() ? m_LesingFra : 0; i < m_Holdt.size(); ++i) {
        const Stopp& s = m_Holdt[i];
        const char16_t* t = nullptr;
        LC_GetFeilmelding(static_cast<int16_t>(s.nr - 1000), &t);
        std::u16string g(t ? t : u"");
        UT_Trim(g, u" \n");
        // The file's own name is the refusal's already.
        std::u16string detalj = s.tekst;
        UT_Trim(detalj, u" \n");
        if (!detalj.empty() && detalj != m_Sti)
            g += (g.empty() || g.back() == u':' || g.back() == u'!' || g.back() == u'.' ? u" " : u": ") +
                 detalj;
        std::u16string etikett = s.etikett;
        UT_Trim(etikett, u" :");
        if (!etikett.empty())
            g += u" " + etikett;
        grunn += (grunn.empty() ? u"" : u"; ") + g;
    }
    return grunn;
}

void LC_Aapningsvakt::Fortell()
{
    std::vector<Stopp> holdt;
    holdt.swap(m_Holdt);
    // Told past this watch, where it would have gone.
    LC_Aapningsvakt* meg = m_t.m_pAapningsvakt;
    m_t.m_pAapningsvakt = m_pForrige;
    for (const Stopp& s : holdt)
        m_t.LC_Error(s.nr, s.etikett, s.tekst);
    m_t.m_pAapningsvakt = meg;
}
