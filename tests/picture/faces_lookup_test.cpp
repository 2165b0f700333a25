// Where pellarin-picture takes the two faces from: --faces, else ./graphics, else the installed strip.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "jpeg_decode.h"
#include "run.h"
#include "support.h"

namespace pellarin::picture::test {

using Rgb = test_support::DecodedJpeg;
using test_support::DecodeJpegFile;
namespace {

struct LookupCase {
  const char* name;
  bool here;       // ./graphics holds faces variant 1
  bool installed;  // the installed strip holds faces variant 2
  bool option;     // --faces names a file with faces variant 0
  int expected;    // the variant whose covered face the output must show, or -1 for a refusal
};

// The covered face's colour away from its diagonal, decoded with libjpeg.
int CoveredVariant(const Rgb& strip) {
  const std::uint8_t* p = strip.At(30, 5);
  const int colours[3][3] = {{20, 30, 110}, {20, 100, 30}, {120, 20, 20}};
  for (int v = 0; v < 3; ++v)
    if (std::abs(p[0] - colours[v][0]) + std::abs(p[1] - colours[v][1]) + std::abs(p[2] - colours[v][2]) < 20)
      return v;
  return -1;
}

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class FacesLookupTest : public testing::TestWithParam<LookupCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    WritePng("photo.png", Gradient{200, 200}.Render());
    fs::create_directory("share");
    const LookupCase& c = GetParam();
    if (c.option) WriteJpeg("own-faces.jpg", FacesStrip(0));
    if (c.here) WriteJpeg("graphics", FacesStrip(1));
    if (c.installed) WriteJpeg("share/graphics", FacesStrip(2));
  }
  void TearDown() override { ASSERT_EQ(chdir(old_cwd_), 0); }

  ScratchDir dir_;
  char old_cwd_[4096];
};

TEST_P(FacesLookupTest, TakesFacesFromTheFirstPlaceThatHasThem) {
  const LookupCase& c = GetParam();
  std::vector<std::string> args = {"photo.png", "out"};
  if (c.option) args.insert(args.begin(), {"--faces", "own-faces.jpg"});
  std::ostringstream out, err;
  const int code = pellarin::picture::Run(args, Places{dir_ / "share", {}}, out, err);
  if (c.expected < 0) {
    EXPECT_EQ(code, kExitFailure);
    EXPECT_NE(err.str().find("cannot find the game's faces"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find((dir_ / "share" / "graphics").string()), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists("out"));
    return;
  }
  ASSERT_EQ(code, kExitOk) << err.str();
  EXPECT_EQ(CoveredVariant(DecodeJpegFile("out")), c.expected);
}

const LookupCase kLookupCases[] = {
    {"OptionWinsOverBoth", true, true, true, 0},
    {"OptionAlone", false, false, true, 0},
    {"WorkingDirectoryBeforeInstalled", true, true, false, 1},
    {"WorkingDirectoryAlone", true, false, false, 1},
    {"InstalledStrip", false, true, false, 2},
    {"NowhereIsRefused", false, false, false, -1},
};

INSTANTIATE_TEST_SUITE_P(Places, FacesLookupTest, testing::ValuesIn(kLookupCases),
                         [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellarin::picture::test
