#pragma once
// The portal stand-in (peer/portaltjener.py) for the tests that search:
// started when made, ended when gone.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "CTirboTransformasjon.h"
#include "Utf.h"

extern char** environ;

// The stand-in, from the start of the suite to its end.
class PtTjener {
public:
    PtTjener()
    {
        int inn[2], ut[2];
        if (::pipe(inn) != 0 || ::pipe(ut) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, inn[0], 0);
        posix_spawn_file_actions_adddup2(&fa, ut[1], 1);
        posix_spawn_file_actions_addclose(&fa, inn[1]);
        posix_spawn_file_actions_addclose(&fa, ut[0]);
        char* argv[] = {const_cast<char*>(ZS_PYTHON3), const_cast<char*>(PORTALTJENER), nullptr};
        if (posix_spawn(&pid_, ZS_PYTHON3, &fa, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(inn[0]);
        ::close(ut[1]);
        stdin_ = inn[1];
        std::FILE* f = ::fdopen(ut[0], "r");
        char linje[64] = {};
        if (f && std::fgets(linje, sizeof linje, f))
            std::sscanf(linje, "PORT %d", &port_);
        if (f)
            std::fclose(f);
    }
    ~PtTjener()
    {
        if (stdin_ >= 0)
            ::close(stdin_);
        if (pid_ > 0) {
            int status;
            ::waitpid(pid_, &status, 0);
        }
    }
    std::u16string adresse() const { return plat::fromUtf8("http://127.0.0.1:" + std::to_string(port_)); }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};


// A transformation that moves seconds of arc to "metres" (x 10) and fails
// north of 60.9 degrees.
class PtTrans : public CTirboTransformasjon {
public:
    void TransZozo2D(int16_t, double nord, double ost, int16_t* til, double* utNord, double* utOst,
                     int16_t* feil) override
    {
        (void)til;
        if (nord > 60.9 * 3600) {
            *feil = 5;
            return;
        }
        *utNord = nord * 10;
        *utOst = ost * 10;
        *feil = 0;
    }
};

