// The graph drawn by the terminal itself, in its alternate screen: as a sixel image or with the
// graphics protocol that kitty introduced. The key that ends the graph is tested, not taken. A
// terminal that changed size or came back from a stop gets the picture again, fitted anew.
#pragma once

#include <string>

#include "plotlog/display/terminal_answers.h"
#include "plotlog/graph_key.h"
#include "plotlog/graph_view.h"

namespace plotlog {

class TerminalPictureView : public GraphView {
 public:
  // `keys` (may be null) looks at what waits before it ends the graph; it must outlive the view.
  explicit TerminalPictureView(KeyFilter* keys) : keys_(keys) {}

  void Show(const PlanarScreen& screen, const GraphLabels& labels, std::string_view title) override;
  void WaitForKey() override;
  void Close() override;

 protected:
  // Appends the escape sequences that put the picture at the cursor.
  virtual void AppendPicture(const PlanarScreen& screen, std::string& out) = 0;
  // Anything the terminal keeps apart from the text and must be told to drop.
  virtual void AppendErase(std::string& /*out*/) {}

 private:
  void Draw();

  KeyFilter* keys_;
  bool shown_ = false;
  const PlanarScreen* screen_ = nullptr;  // the program's screen, kept until the end
};

class SixelGraphView final : public TerminalPictureView {
 public:
  // `answers` tell the picture's room when the terminal driver does not. A picture shrunk to fit
  // has a line below it that says how to see it whole.
  SixelGraphView(const TerminalAnswers& answers, KeyFilter* keys) : TerminalPictureView(keys), answers_(answers) {}

 protected:
  void AppendPicture(const PlanarScreen& screen, std::string& out) override;

 private:
  TerminalAnswers answers_;
};

class KittyGraphView final : public TerminalPictureView {
 public:
  explicit KittyGraphView(KeyFilter* keys) : TerminalPictureView(keys) {}

 protected:
  void AppendPicture(const PlanarScreen& screen, std::string& out) override;
  void AppendErase(std::string& out) override;
};

}  // namespace plotlog
