#pragma once
// A setting handed to the drawing by the settings side: set on the UI thread,
// read by the drawing threads.
#include <mutex>

template <class T>
class TR_Innstilling {
public:
    void Sett(const T& verdi)
    {
        std::lock_guard l(m_Laas);
        m_Verdi = verdi;
    }
    T Hent() const
    {
        std::lock_guard l(m_Laas);
        return m_Verdi;
    }

private:
    mutable std::mutex m_Laas;
    T m_Verdi{};
};
