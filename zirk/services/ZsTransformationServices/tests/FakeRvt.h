#pragma once
// A stand-in for the national transformation library, built in several forms
// (entries present or missing, one or two leading underscores). Its state is
// reached through fakeRvtState(): the answers it gives and what it was given.
#include <cstdint>

struct FakeRvtState {
    // Answers.
    int16_t initStatus = 0;   // InitRvTrans
    int16_t pointStatus = 0;  // FellesPunkt
    int16_t iniStatus = 0;    // InitRvtrf and InitRvtrfMappe
    int16_t geoStatus = 0;    // GeoTrans
    int16_t major = 2;
    int16_t minor = 75;
    double add[3] = {0, 0, 0};  // GeoTrans gives its input plus these
    bool markHref = false;      // and adds the length of the geoid file's name to the height

    // What it was given.
    int versionCalls = 0;
    int initCalls = 0;
    int pointCalls = 0;
    int iniCalls = 0;
    int geoCalls = 0;
    int16_t fromKind = 0, fromZone = 0, toKind = 0, toZone = 0;
    double in[3] = {0, 0, 0};
    char href[512] = {};
    char point[512] = {};
    char iniFolder[4096] = {};  // the current folder at InitRvtrf, or the folder given
};

using FakeRvtStateFn = FakeRvtState*();
