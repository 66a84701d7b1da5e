// plotlog --csv: the readings of the reading file placed at their clock times from livelog's
// CSV log beside it. The log is read twice, a fixed buffer at a time: first checked against the
// reading file as a whole (every line has its row, in order, with a time that can be read), then
// read again beside the reading file, line by line, into the column envelope by time. A log that
// does not belong to the reading file ends the program with one line, before anything is drawn.
#pragma once

#include <cstdint>

#include "common/typed_name.h"
#include "plotlog/clock_time_axis.h"
#include "plotlog/column_envelope.h"

namespace common {
class ConsoleDialogue;
}

namespace plotlog {

// `line_count`: the reading file's lines, as the first load counted them. The envelope is
// started again and holds every line at its time; disconnects cut the data line.
ClockAxisInput PlaceReadingsByCsvTimes(common::ConsoleDialogue& console, const TypedName& name,
                                       const char* csv_path, std::int64_t line_count, ColumnEnvelope& envelope);

}  // namespace plotlog
