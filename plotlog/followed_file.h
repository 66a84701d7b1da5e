// plotlog --follow: the reading file as another program writes it, loaded and drawn again when
// it changes. A file emptied or replaced (a new run of the writer) is drawn from its start again;
// while it cannot be drawn (no reading yet, or it changed while it was read) the last picture
// stays. The file is only ever read.
#pragma once

#include <string>
#include <string_view>

#include "common/platform/file_watch.h"
#include "plotlog/column_envelope.h"
#include "plotlog/display/graph_display.h"
#include "plotlog/graph_picture.h"
#include "plotlog/plot_options.h"
#include "plotlog/reading_lines.h"
#include "plotlog/reading_table.h"

namespace common {
class ConsoleDialogue;
}

namespace plotlog {

class FollowedFile final : public ChangingPicture {
 public:
  // The table and picture are the ones shown: they change only when a new load succeeded.
  FollowedFile(common::ConsoleDialogue& console, std::string_view name, const PlotOptions& options,
               const GraphQuestions& questions, ReadingTable& table, GraphPicture& picture);

  // Watches the file; false when the system cannot.
  bool Start();

  int Descriptor() const override { return watch_.Descriptor(); }
  void AlsoWakeOn(int descriptor) override { watch_.AlsoWakeOn(descriptor); }
  bool TakeChanges() override { return watch_.TakeChanges(); }
  bool Update() override;

 private:
  common::ConsoleDialogue& console_;
  std::string name_;
  const PlotOptions& options_;
  GraphQuestions questions_;
  ReadingTable& table_;
  GraphPicture& picture_;
  platform::FileWatch watch_;
  ReadingLines lines_;
  // Loaded here first, so that a load that fails part way leaves what is shown alone.
  ReadingTable loaded_;
  ColumnEnvelope envelope_;
};

}  // namespace plotlog
