// The graph drawn by the terminal itself as a picture: as a sixel image or with the graphics
// protocol that kitty introduced.
#pragma once

#include <string>

#include "plotlog/display/terminal_answers.h"
#include "plotlog/views/terminal_view.h"

namespace plotlog {

class TerminalPictureView : public TerminalView {
 public:
  using TerminalView::TerminalView;

 protected:
  // A cleared screen with the picture at its top left corner, the cursor put back there.
  void Render(const PlanarScreen& screen, const GraphLabels& labels, const platform::ConsoleSize& size,
              std::string& out) final;
  // Appends the escape sequences that put the picture at the cursor.
  virtual void AppendPicture(const PlanarScreen& screen, const platform::ConsoleSize& size, std::string& out) = 0;
};

class SixelGraphView final : public TerminalPictureView {
 public:
  // `answers` tell the picture's room when the terminal driver does not. A picture shrunk to fit
  // has a line below it that says how to see it whole.
  SixelGraphView(common::ConsoleDialogue& console, const TerminalAnswers& answers, KeyFilter* keys)
      : TerminalPictureView(console, keys), answers_(answers) {}

 protected:
  void AppendPicture(const PlanarScreen& screen, const platform::ConsoleSize& size, std::string& out) override;

 private:
  TerminalAnswers answers_;
};

class KittyGraphView final : public TerminalPictureView {
 public:
  using TerminalPictureView::TerminalPictureView;

 protected:
  void AppendPicture(const PlanarScreen& screen, const platform::ConsoleSize& size, std::string& out) override;
  // Before each new picture, and on the way out.
  void AppendDropPictures(std::string& out) override;
};

}  // namespace plotlog
