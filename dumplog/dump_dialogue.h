// dumplog's questions, in the order they are asked.
#pragma once

namespace dumplog {

void WriteBanner();
void WriteButtonRequest();

}  // namespace dumplog
