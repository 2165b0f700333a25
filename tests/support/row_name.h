// Printing a row of a test's table by its name, so that CTest's listing and a failure say which row it was.
#pragma once

#include <ostream>

// Placed beside a row type with a `name` member, in its namespace: GoogleTest then prints a parameter as its
// name ("MissingGraphics") instead of its bytes ("88-byte object <29-6E …>").
#define PELLARIN_PRINTS_BY_NAME(Row) \
  [[maybe_unused]] inline void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
