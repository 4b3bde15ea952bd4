// The record's text: whatever bytes a path holds come back as they were, and
// a record that is not whole, or not of a version this program reads, is
// refused rather than half read.
#include "staging/session_record.h"

#include <gtest/gtest.h>

namespace {

SessionRecord SampleRecord() {
  SessionRecord record;
  record.script = "mod 100%.xml";
  record.mode = "edit";
  record.startDirectory = "/home/ann/Games";
  record.gameDirectory = "/home/ann/Games/game";
  record.modDirectory = "";
  record.started = "20261217T231500.123Z";
  record.launcher = 4242;
  FileIdentity file;
  file.kind = FileIdentity::Kind::file;
  file.volume = 0xfe00;
  file.file = 0xa720e3;
  file.size = 35;
  file.modified = -5;
  file.born = 1797550435735248310;
  SessionStep move = SessionStep::Of({"/g/a\ttab\nline%", "/m/a.orig"});
  move.sourceBefore = file;
  move.acrossFileSystems = true;
  SessionStep chained = SessionStep::Of({"/m/a.orig", "/m/b"});
  SessionStep refused = SessionStep::Of({"/m/x", "/g/X"});
  refused.refusal = 17;
  record.plan.moves = {move, chained};
  record.plan.copies = {SessionStep::Of({"/m/c", "/g/\x01\x7f\xff"}), refused};
  record.plan.before = {{"/g/d/e", file}, {"/g/gone", FileIdentity()}};
  return record;
}

bool SameStep(const SessionStep& left, const SessionStep& right) {
  auto identity = [](const std::optional<FileIdentity>& id) {
    return id ? std::make_tuple(true, static_cast<char>(id->kind), id->volume, id->file, id->size, id->modified,
                                id->born)
              : std::make_tuple(false, '\0', std::uint64_t{0}, std::uint64_t{0}, std::uint64_t{0}, std::int64_t{0},
                                std::int64_t{0});
  };
  return left.onDisk.source == right.onDisk.source && left.onDisk.destination == right.onDisk.destination &&
         left.refusal == right.refusal && left.acrossFileSystems == right.acrossFileSystems &&
         identity(left.sourceBefore) == identity(right.sourceBefore);
}

TEST(SessionRecord, ComesBackAsItWasWritten) {
  const SessionRecord written = SampleRecord();
  SessionRecord read;
  std::string error;
  ASSERT_TRUE(ReadRecordText(RecordText(written), read, error)) << error;
  EXPECT_EQ(read.script, written.script);
  EXPECT_EQ(read.mode, written.mode);
  EXPECT_EQ(read.startDirectory, written.startDirectory);
  EXPECT_EQ(read.gameDirectory, written.gameDirectory);
  EXPECT_EQ(read.modDirectory, written.modDirectory);
  EXPECT_EQ(read.started, written.started);
  EXPECT_EQ(read.launcher, written.launcher);
  ASSERT_EQ(read.plan.moves.size(), 2u);
  ASSERT_EQ(read.plan.copies.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(SameStep(read.plan.moves[i], written.plan.moves[i])) << "move " << i;
    EXPECT_TRUE(SameStep(read.plan.copies[i], written.plan.copies[i])) << "copy " << i;
  }
  ASSERT_EQ(read.plan.before.size(), 2u);
  EXPECT_EQ(read.plan.before[0].path, "/g/d/e");
  EXPECT_TRUE(read.plan.before[0].identity.SameEntry(written.plan.before[0].identity));
  EXPECT_FALSE(read.plan.before[1].identity.Exists());
}

// The line a launcher adds when its undo stopped may itself be cut short;
// the record before it stands either way.
TEST(SessionRecord, AnUndoThatStoppedIsToldAfterTheEnd) {
  const std::string text = RecordText(SampleRecord());
  const struct {
    std::string added;
    bool readable;
    bool undoStopped;
  } cases[] = {
      {"", true, false},
      {kUndoStoppedLine, true, true},
      {"undo st", true, false},
      {"undo stopped\nundo stopped\n", false, false},
      {"undo started\n", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.added);
    SessionRecord read;
    std::string error;
    EXPECT_EQ(ReadRecordText(text + c.added, read, error), c.readable) << error;
    if (c.readable) {
      EXPECT_EQ(read.undoStopped, c.undoStopped);
      EXPECT_EQ(read.plan.moves.size(), 2u);
    }
  }
}

TEST(SessionRecord, OnlyAWholeRecordOfAKnownVersionIsRead) {
  const std::string text = RecordText(SampleRecord());
  const size_t lastLine = text.rfind("end\t");
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } damaged[] = {
      {"cut within a line", text.substr(0, text.size() / 2), "it is cut short"},
      {"cut after a line", text.substr(0, lastLine), "it is cut short: its last line is missing"},
      {"a count that is not the lines'", text.substr(0, lastLine) + "end\t3\n", "its end is damaged"},
      {"a line after the end", text + "copy\t/a\t/b\n", "its end is damaged"},
      {"a later version", "vantor session record 2\nend\t1\n",
       "it is written in version 2 of the record, which this Vantor does not read"},
      {"something else", "hello\n", "it is not a session record"},
      {"a line it does not know", "vantor session record 1\nswap\t/a\t/b\nend\t2\n", "line 2 cannot be read"},
      {"a copy before a move", "vantor session record 1\ncopy\t/a\t/b\nmove\tsame\t/c\t/d\nend\t3\n",
       "line 3 cannot be read"},
      {"a broken escape", "vantor session record 1\ncopy\t/a%2\t/b\nend\t2\n", "line 2 cannot be read"},
  };
  for (const auto& record : damaged) {
    SCOPED_TRACE(record.name);
    SessionRecord read;
    std::string error;
    EXPECT_FALSE(ReadRecordText(record.text, read, error));
    EXPECT_EQ(error, record.error);
  }
}

}  // namespace
