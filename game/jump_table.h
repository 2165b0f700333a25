// The knight's jump table: for every cell the cells one knight's move away, computed at compile time.
#pragma once

#include <array>
#include <cstdint>

#include "cells.h"

namespace pellarin {

inline constexpr int kMaxJumps = 8;

struct JumpRow {
  int count = 0;
  std::array<std::int32_t, kMaxJumps> cells{};
};

// The eight knight's moves as (row, column) steps, in the order the rows are filled.
inline constexpr std::array<std::array<int, 2>, kMaxJumps> kKnightSteps{{
    {+1, -2}, {+2, -1}, {+2, +1}, {+1, +2}, {-1, +2}, {-2, +1}, {-2, -1}, {-1, -2}}};

constexpr std::array<JumpRow, kCellCount + 1> MakeJumpTable() {
  std::array<JumpRow, kCellCount + 1> table{};  // index 0 is unused and stays empty
  for (std::int32_t cell = 1; cell <= kCellCount; ++cell) {
    JumpRow& row = table[static_cast<std::size_t>(cell)];
    for (const auto& step : kKnightSteps) {
      const int r = RowOf(cell) + step[0];
      const int c = ColumnOf(cell) + step[1];
      if (r >= 0 && r < kBoardSide && c >= 0 && c < kBoardSide) {
        row.cells[static_cast<std::size_t>(row.count++)] = CellAt(r, c);
      }
    }
  }
  return table;
}

// kJumpTable[cell] for cell 1 … 64.
inline constexpr std::array<JumpRow, kCellCount + 1> kJumpTable = MakeJumpTable();

static_assert(kJumpTable[1].count == 2 && kJumpTable[28].count == 8 && kJumpTable[16].count == 3);

}  // namespace pellarin
