// What the end-to-end tests share: a scratch folder, files in it, and the programs' paths.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/pty_session.h"

namespace e2e {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

testing_support::PtySession::Options Program(const char* path, const ScratchFolder& folder,
                                             std::initializer_list<std::string> arguments = {});

// A test that must not pass by accident: the prompt has to be on the screen before keys are typed.
#define E2E_WAIT(session, text) ASSERT_TRUE((session).WaitFor(text)) << "never saw: " << (text) << "\n" << (session).Output()

}  // namespace e2e
