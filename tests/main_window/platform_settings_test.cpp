// The platform settings the program chooses before the application object exists, with and without the player's own.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <string>

#include "platform_settings.h"
#include "row_name.h"

namespace {

// Sets or unsets one environment variable for the test's duration, then puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) before_ = qgetenv(name).toStdString();
    value ? (void)qputenv(name, value->c_str()) : (void)qunsetenv(name);
  }
  ~ScopedVariable() { before_ ? (void)qputenv(name_, before_->c_str()) : (void)qunsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

struct SettingsCase {
  const char* name;
  std::optional<std::string> mitshm_before, input_method_before;
  std::string mitshm_after;  // the player's MIT-SHM choice wins; the game never loads an input method
};
PELLARIN_PRINTS_BY_NAME(SettingsCase)

class PlatformSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(PlatformSettings, PlainXImagesUnlessThePlayerChoseAndNeverAnInputMethod) {
  const SettingsCase& c = GetParam();
  ScopedVariable mitshm("QT_XCB_NO_MITSHM", c.mitshm_before);
  ScopedVariable input_method("QT_IM_MODULE", c.input_method_before);
  pellarin::ChoosePlatformSettings();
  EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM").toStdString(), c.mitshm_after);
  EXPECT_EQ(qgetenv("QT_IM_MODULE").toStdString(), "none");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlatformSettings,
    testing::Values(SettingsCase{"NothingSet", std::nullopt, std::nullopt, "1"},
                    SettingsCase{"PlayersMitShmKept", std::string("0"), std::nullopt, "0"},
                    SettingsCase{"SessionsInputMethodLeftOut", std::nullopt, std::string("ibus"), "1"}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

}  // namespace
