#include "app/session_outcome.h"

#include <gtest/gtest.h>

#include "report/restore_command.h"

// The command is copied into a shell as it stands: a script path with
// blanks or quotes must reach vantor-check as one argument.
TEST(RestoreCommand, QuotesTheScriptPathOnlyWhereTheShellNeedsIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"default.xml", "vantor-check -f default.xml --restore"},
      {"mods/hd-textures_1.2.xml", "vantor-check -f mods/hd-textures_1.2.xml --restore"},
      {"My Mods/hd.xml", "vantor-check -f 'My Mods/hd.xml' --restore"},
      {"it's.xml", "vantor-check -f 'it'\\''s.xml' --restore"},
      {"$HOME.xml", "vantor-check -f '$HOME.xml' --restore"},
      {"", "vantor-check -f '' --restore"},
  };
  for (const auto& [path, command] : cases) EXPECT_EQ(RestoreCommand("vantor-check", path), command) << path;
}

TEST(SessionOutcome, SaysWhatBecameOfTheGamesFiles) {
  SessionEnd end;
  end.scriptPath = "hd.xml";
  end.startDirectory = "/home/p/games";
  EXPECT_EQ(SessionOutcomeText(end), "The game was not started, and its files are as they were before.");
  end.gameRan = true;
  EXPECT_EQ(SessionOutcomeText(end), "The game ran, and its files are now as they were before the session.");
  end.left = {3000, 23, -1};
  EXPECT_EQ(SessionOutcomeText(end),
            "The undo stopped: 3000 moved files and 23 copied files of this session are still in place, so the game "
            "is still modded. Mend the cause named above, then run this in the folder '/home/p/games':\n"
            "vantor-check -f hd.xml --restore");
  end.left = {1, 0, -1};
  end.startDirectory.clear();
  EXPECT_EQ(SessionOutcomeText(end),
            "The undo stopped: 1 moved file of this session is still in place, so the game is still modded. Mend the "
            "cause named above, then run this:\nvantor-check -f hd.xml --restore");
  // A move across file systems whose source and copy could both not be
  // removed leaves the copy beside its source.
  end.left = {0, 0, 2};
  EXPECT_EQ(SessionOutcomeText(end),
            "The undo stopped: 1 copied file of this session is still in place, so the game is still modded. Mend "
            "the cause named above, then run this:\nvantor-check -f hd.xml --restore");
}

// Cancel (or Ctrl-C) while the files were being put in place: the player is
// told it was their doing, in the same words as the other outcomes.
TEST(SessionOutcome, SaysTheSessionWasCancelled) {
  SessionEnd end;
  end.scriptPath = "hd.xml";
  end.cancelled = true;
  EXPECT_EQ(SessionOutcomeText(end),
            "You cancelled the session: the game was not started, and its files are as they were before.");
  end.left = {2, 0, -1};
  EXPECT_EQ(SessionOutcomeText(end),
            "You cancelled the session: the undo stopped: 2 moved files of this session are still in place, so the "
            "game is still modded. Mend the cause named above, then run this:\nvantor-check -f hd.xml --restore");
}
