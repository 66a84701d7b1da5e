// COM2 as the programs see it under Wine: listed, and held by one program at a time.
#include <string>

#include "tests/wine/wine_test_support.h"

namespace {

using testing_support::ExitStatus;
using testing_support::PtySession;

class PortUnderWine : public wine::WineTest {};

TEST_F(PortUnderWine, TheMappedPortIsListed) {
  PtySession list(Program("livelog", {"--list-ports"}));
  const ExitStatus status = list.WaitForExit(std::chrono::seconds(30));
  EXPECT_TRUE(status.exited && status.code == 0) << status.code;
  EXPECT_NE(wine::Shown(list).find("COM2"), std::string::npos) << wine::Shown(list);
}

// Wine itself lets a second program open a COM port; the programs' claim on the port's name
// keeps out a second one of the suite, and the first collects on undisturbed.
TEST_F(PortUnderWine, ASecondProgramIsRefusedThePort) {
  e2e::Logger logger(wine::OnCom2({"--values", "1.5,2.5", "--rate", "4"}));
  PtySession live(Program("livelog"));
  WINE_ANSWER(live, {{"Input Filename: ", "live.txt"}, {"# readings: ", "0"}, {"(y/n)", "n"}});
  WINE_WAIT(live, "    1 -   1.5 Deg C time: ");  // a reading in: livelog has the port

  PtySession dump(Program("dumplog"));
  WINE_ANSWER(dump, {{"Input Filename: ", "dump.txt"}, {"(y/n)", "n"}});
  const ExitStatus refused = dump.WaitForExit(std::chrono::seconds(30));
  EXPECT_TRUE(refused.exited && refused.code == 1) << refused.code << "\n" << wine::Shown(dump);
  EXPECT_NE(wine::Shown(dump).find("Serial port COM2 is in use by another program"), std::string::npos)
      << wine::Shown(dump);

  WINE_WAIT(live, "    2 -   2.5 Deg C time: ");
  live.Send("k");
  const ExitStatus first = live.WaitForExit(std::chrono::seconds(30));
  EXPECT_TRUE(first.exited && first.code == 0) << first.code << "\n" << wine::Shown(live);
  EXPECT_EQ(folder.Read("live.txt"), "   1.5\r\n   2.5\r\n");
}

}  // namespace
