// Cell numbers 1 … 64 on the 8 × 8 board, their rows, columns and pixel origins, and 1-based slot arrays.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

namespace pellarin {

inline constexpr int kBoardSide = 8;
inline constexpr int kCellCount = kBoardSide * kBoardSide;
inline constexpr int kCellPixels = 40;
inline constexpr int kNoCell = 0;

// True for the numbers that name a cell; 0 and everything outside 1 … 64 name none.
constexpr bool IsCell(std::int32_t n) { return n >= 1 && n <= kCellCount; }

// Row and column 0 … 7 of a cell, counted from the top-left corner.
constexpr int RowOf(std::int32_t cell) { return (cell - 1) / kBoardSide; }
constexpr int ColumnOf(std::int32_t cell) { return (cell - 1) % kBoardSide; }
constexpr std::int32_t CellAt(int row, int column) { return row * kBoardSide + column + 1; }

// Pixel origin of a cell on the 320 × 320 board.
constexpr int CellLeft(std::int32_t cell) { return kCellPixels * ColumnOf(cell); }
constexpr int CellTop(std::int32_t cell) { return kCellPixels * RowOf(cell); }

// A fixed array whose elements are numbered 1 … N, as the game numbers its slots and cells.
template <class T, int N>
class OneBased {
 public:
  constexpr OneBased() = default;
  constexpr explicit OneBased(T all) { items_.fill(all); }

  constexpr T& operator[](int i) {
    assert(i >= 1 && i <= N);
    return items_[static_cast<std::size_t>(i - 1)];
  }
  constexpr const T& operator[](int i) const {
    assert(i >= 1 && i <= N);
    return items_[static_cast<std::size_t>(i - 1)];
  }
  constexpr void Fill(T value) { items_.fill(value); }
  static constexpr int Size() { return N; }

  constexpr auto begin() { return items_.begin(); }
  constexpr auto end() { return items_.end(); }
  constexpr auto begin() const { return items_.begin(); }
  constexpr auto end() const { return items_.end(); }
  constexpr bool operator==(const OneBased&) const = default;

 private:
  std::array<T, N> items_{};
};

}  // namespace pellarin
