// A text of the program's tables (a std::string_view of UTF-8) as a QString, for the tests that compare it with Qt's.
#pragma once

#include <QString>
#include <string_view>

namespace pellarin::test_support {

inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace pellarin::test_support
