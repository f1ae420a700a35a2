#pragma once
// The editor's display-settings object. The application makes one at start
// and at once gives the program-wide print and display settings
// (VisVariabler.h) their start values; the saved settings are handed into
// the same variables afterwards.
class cVis {
public:
    cVis() = default;
    ~cVis();
    cVis(const cVis&) = delete;
    cVis& operator=(const cVis&) = delete;

    bool StandardSatt() const { return standardSatt_; }

private:
    friend void SetDisplayDefaults(cVis& vis);
    bool standardSatt_ = false;
};

// Every print and display setting to its start value; marks the object.
void SetDisplayDefaults(cVis& vis);
