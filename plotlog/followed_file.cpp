/*
 * Reloads the followed reading file into its own table, and only when that load succeeds copies it
 * to the shown table, redraws the picture (the long or the ordinary graph) and saves it.
 */
#include "plotlog/followed_file.h"

#include "plotlog/graph_layout.h"
#include "plotlog/long_graph.h"
#include "plotlog/reading_loader.h"
#include "plotlog/show_graph.h"

namespace plotlog {

FollowedFile::FollowedFile(common::ConsoleDialogue& console, std::string_view name, const PlotOptions& options,
                           const GraphQuestions& questions, ReadingTable& table, GraphPicture& picture)
    : console_(console), name_(name), options_(options), questions_(questions), table_(table), picture_(picture) {}

bool FollowedFile::Start() { return watch_.Start(name_); }

bool FollowedFile::Update() {
  bool long_graph = false;
  const ReadingRange* range = options_.range ? &*options_.range : nullptr;
  // A non-empty message from the reload returns false before table_ or picture_ is touched, so the
  // last picture stays.
  if (!ReloadReadings(lines_, name_, range, options_.style, loaded_, envelope_, long_graph).empty()) return false;
  table_ = loaded_;
  if (long_graph) {
    // The time labels count from the first reading drawn, as in the first picture.
    DrawLongGraph(LongGraphInput{&envelope_, questions_, 1}, picture_.screen, picture_.labels);
  } else {
    DrawGraph(GraphInputOf(table_, questions_, options_.style), picture_.screen, picture_.labels);
  }
  // Each successful redraw is saved as well, as options_ asks.
  SaveGraphPicture(console_, options_, picture_);
  return true;
}

}  // namespace plotlog
