#pragma once
// The document as the reading that makes its work file reads it: a local
// file whose stream takes the fingerprint of the bytes the parser reads, as
// it reads them (UT_Avtrykk), so that the map of the document's bytes names
// the bytes its work file was made from, whatever another program did to
// the file's status meanwhile (a touch, chmod, chown or link, at any moment
// of the opening): a status that moved is then checked against them. Every
// stream it makes has its markup followed ahead of the parser
// (XmlTaggvakt): a start tag with more attributes than a file of the base
// can take names for ends the parse with CTirboUnntakXMLInnhold before the
// parser scans it.
#include <cstdint>
#include <memory>

#include <xercesc/framework/LocalFileInputSource.hpp>

#include "UT_Avtrykk.h"
#include "UT_Fil.h"

struct GmlLesteBytes {
    UT_FILSTAT fil;     // the file as the reading opened it
    uint64_t lest = 0;  // bytes read so far
    UT_Avtrykk avtrykk;
    bool slutt = false;  // its end met
    bool feilet = false;
    int fd = -1;         // while the stream lives
    // Whether the reading took the file whole, as long as it was when it was
    // opened (what the parser left unread is read here for it), and then its
    // fingerprint.
    bool Hel(uint64_t* verdi);
};

class GmlLesekilde : public xercesc::LocalFileInputSource {
public:
    // bytes: where the stream tells what it read (none: a plain local file,
    // its markup followed all the same).
    GmlLesekilde(const XMLCh* sti, std::shared_ptr<GmlLesteBytes> bytes);
    xercesc::BinInputStream* makeStream() const override;

private:
    std::shared_ptr<GmlLesteBytes> m_Bytes;
};
