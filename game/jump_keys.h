// The keys that play without a pointer: digit n jumps to the n-th reachable cell in cell order, 0 repeats the turn's announcement.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game_core.h"

namespace pellarin {

// A cell has at most eight candidates, so the digits 1 … 8 name every reachable cell of a turn. The keys are
// characters, so that the desktop (Qt's key codes are their ASCII values) and the page (KeyboardEvent.key)
// read the same table.
inline constexpr int kJumpKeyCount = kMaxJumps;
inline constexpr char kFirstJumpKey = '1';
inline constexpr char kLastJumpKey = static_cast<char>(kFirstJumpKey + kJumpKeyCount - 1);
// Says the last turn's announcement again.
inline constexpr char kRepeatKey = '0';

// The reachable cells in cell order, the order in which they are announced and numbered; kNoCell fills the rest.
using JumpTargets = std::array<std::int32_t, kJumpKeyCount>;
JumpTargets JumpTargetsOf(const Game& game);

// The cell that jump key number `number` (1 … 8) reaches now, or kNoCell when that key has no cell; every other
// number names no key and so no cell.
std::int32_t JumpTarget(const Game& game, int number);

// The number of the key that reaches `cell` now (1 … 8), or 0 when the cell is not reachable.
int JumpKeyOf(const Game& game, std::int32_t cell);

// What a key press means, for a character typed in the main window.
enum class KeyMeaning { kNone, kJump, kRepeat };
struct KeyPress {
  KeyMeaning meaning = KeyMeaning::kNone;
  int number = 0;  // for kJump: 1 … 8, or 9 for the one digit that is never a key of a cell
};
// '1' … '8' jump, '9' is a jump key that never has a cell, '0' repeats; anything else means nothing here.
constexpr KeyPress MeaningOf(char key) {
  if (key == kRepeatKey) return {KeyMeaning::kRepeat, 0};
  if (key >= kFirstJumpKey && key <= '9') return {KeyMeaning::kJump, key - kFirstJumpKey + 1};
  return {};
}

}  // namespace pellarin
