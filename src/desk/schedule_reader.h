#pragma once
// The EiBi broadcast schedule in its CSV form: semicolon-separated, one
// header line
//   kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;Start:60;Stop:60;
// then one transmission a line. A line that cannot be read is skipped and
// counted; nothing in the text makes the reading fail.
#include <string_view>

#include "desk/schedule_entry.h"

namespace korvanta {

Schedule ReadSchedule(std::string_view text);

}  // namespace korvanta
