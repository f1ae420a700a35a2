#pragma once
// What the access object has learned about one archive, keyed by the
// archive's key (the uuid part of its server name). Only answers that arrived
// are kept: a fact whose question failed is asked again next time.
#include <memory>
#include <optional>
#include <string>

#include "ZdiShape.h"

struct ArchiveFacts {
    double resolution = -1.0;                   // not yet asked
    std::unique_ptr<ZdiRectangle> extent;       // none yet
    int coordinateSystem = -1;                  // of extent
    int saveUnknown = -1;                       // 0 off, 1 on, -1 not yet asked
    std::string verticalDatum = "NOT_CHECKED_YET";
    std::optional<double> minimumAllowedHeight;
    std::optional<double> maximumAllowedHeight;
    bool heightsRead = false;
};
