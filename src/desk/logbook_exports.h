#pragma once
// The logbook out to other programs and to clubs: ADIF 3.1 for loggers
// (each reception a record with SWL set, ASCII only), and one line a
// reception for posting to a club's bulletin.
#include <cstdint>
#include <string>
#include <vector>

#include "desk/reception.h"

namespace korvanta {

// A whole ADIF file: a header (ADIF_VER 3.1.0, PROGRAMID, PROGRAMVERSION,
// CREATED_TIMESTAMP at `created_utc_ms`) and a record a reception: QSO_DATE,
// TIME_ON, FREQ (MHz), MODE (SUBMODE for the sidebands), BAND inside an
// amateur band, SWL Y, the station in COMMENT and APP_KORVANTA_STATION, the
// report in RST_RCVD, the remarks in NOTES, the rest in APP_KORVANTA_ fields.
std::string AdifExport(const std::vector<Reception>& receptions, const std::string& version,
                       std::int64_t created_utc_ms);

// "9580 2107 WBCQ The Planet, E, to NAm, via /UZB, S7, remarks. SIO 454. 2027-01-03":
// kHz, UTC, station, details, report, date, with its line end.
std::string ClubLine(const Reception& reception);

}  // namespace korvanta
