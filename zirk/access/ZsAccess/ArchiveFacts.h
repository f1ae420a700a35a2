#pragma once
// What the access object has learned about one archive, keyed by the
// archive's key (the uuid part of its server name). The fact look-ups fill it.

struct ArchiveFacts {
};
