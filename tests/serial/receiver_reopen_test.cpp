// The receiver as one object: closed and opened again on the same device (as after an unplug),
// it starts with an empty ring and takes what comes next.
#include "serial/com_receiver.h"

#include <gtest/gtest.h>

#include "common/console_dialogue.h"
#include "tests/serial/pty_pair.h"

namespace {

using serial::ComReceiver;

std::uint8_t NextByte(ComReceiver& receiver) {
  // No keyboard here (the console was never opened): the wait ends with a byte alone.
  EXPECT_EQ(receiver.WaitForByteOrKey(), ComReceiver::WaitOutcome::kByte);
  return receiver.ComReadByte();
}

TEST(ReceiverReopenTest, CloseThenOpenLeavesTheRingEmptyAndTakesTheNextBytes) {
  serial_testing::PtyPair line;
  common::ConsoleDialogue console;
  ComReceiver receiver(console, line.DevicePath());
  receiver.ComOpen();
  line.Send("ab");
  EXPECT_EQ(NextByte(receiver), 'a');
  // 'b' waits in the ring when the receiver is closed.
  receiver.ComClose();
  EXPECT_FALSE(receiver.ComDataReady()) << "a closed receiver holds nothing";

  receiver.ComOpen();
  EXPECT_FALSE(receiver.ComDataReady()) << "the byte left from before the close is gone";
  line.Send("c");
  EXPECT_EQ(NextByte(receiver), 'c');
  receiver.ComClose();
  receiver.ComClose();  // again, as the exit hook and the destructor may: harmless
}

}  // namespace
