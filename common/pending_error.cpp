/*
 * Ends the program through the set exit path when an error is pending.
 */
#include "common/pending_error.h"

#include "common/exit_path.h"

namespace common {

void PendingError::CheckIoResult(std::source_location where) {
  if (code_ != 0 && exit_path_ != nullptr) exit_path_->FailureExit(code_, PlaceOf(where));
}

}  // namespace common
