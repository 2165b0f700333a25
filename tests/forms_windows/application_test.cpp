// Tests of TApplication: main form and event loop, errors in handlers reported with the loop going on, start-up errors.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "application.h"
#include "glyph_button.h"
#include "errors.h"
#include "font.h"
#include "font_config.h"
#include "form.h"

#include <fontconfig/fontconfig.h>

namespace {

struct Report {
  QString title;
  QString text;
};

class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(forms::Application, nullptr);
    forms::Application->SetTitle(QStringLiteral("Pellarin"));
    forms::Application->SetErrorReporter(
        [this](const QString& title, const QString& text) { reports.push_back({title, text}); });
  }
  void TearDown() override { forms::Application->SetErrorReporter({}); }

  std::vector<Report> reports;
};

// A window whose own mouse handler fails: the error travels through Qt's dispatch.
class FailingWidget : public forms::Form {
 protected:
  void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("pressed badly"); }
};

TEST_F(ApplicationTest, ErrorsInHandlersAreReportedWithTheTitleAndTheLoopGoesOn) {
  forms::Form form;
  form.SetClientSize(200, 100);
  auto* button = new forms::GlyphButton(&form);
  button->SetBounds(10, 10, 73, 33);
  int runs = 0;
  button->SetOnClick([&](QObject*) {
    ++runs;
    if (runs == 1) throw forms::EInvalidOperation("Invalid image size");
    if (runs == 2) throw std::bad_alloc();
  });
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  QEventLoop loop;
  QTimer::singleShot(0, &form, [&] {
    for (int i = 0; i < 3; ++i) QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, QPoint(40, 25));
    loop.exit(7);
  });
  EXPECT_EQ(loop.exec(), 7);  // the loop went on after every error

  EXPECT_EQ(runs, 3);
  ASSERT_EQ(reports.size(), 2u);
  for (const Report& r : reports) EXPECT_EQ(r.title, QStringLiteral("Pellarin"));
  EXPECT_EQ(reports[0].text, QStringLiteral("Invalid image size"));
  EXPECT_EQ(reports[1].text, QString::fromLatin1(std::bad_alloc().what()));
}

TEST_F(ApplicationTest, ErrorsEscapingQtsDispatchAreCaughtThereAndTheLoopGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  // Qt's own code is built without exceptions: what its frames held while the error passed
  // through them is never freed. The program's handlers run through RunHandler, which catches
  // their errors before they reach Qt's frames; this is the backstop for anything else.
  __lsan::ScopedDisabler qt_frames_leak;
#endif
  FailingWidget failing;
  failing.SetClientSize(50, 50);
  failing.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&failing));
  QEventLoop loop;
  QTimer::singleShot(0, &failing, [&] {
    QTest::mouseClick(failing.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(failing.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    loop.exit(5);
  });
  EXPECT_EQ(loop.exec(), 5);
  ASSERT_EQ(reports.size(), 2u);
  for (const Report& r : reports) {
    EXPECT_EQ(r.title, QStringLiteral("Pellarin"));
    EXPECT_EQ(r.text, QStringLiteral("pressed badly"));
  }
}

TEST_F(ApplicationTest, WithoutAReporterTheErrorIsShownInAModalCriticalBox) {
  forms::Application->SetErrorReporter({});
  QString title, text;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool modal = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    format = box->textFormat();
    modal = box->windowModality() == Qt::ApplicationModal;
    box->accept();
  });
  forms::Application->HandleException(forms::EFOpenError("Cannot open file \"graphics\""));
  EXPECT_EQ(title, QStringLiteral("Pellarin"));
  EXPECT_EQ(text, QStringLiteral("Cannot open file \"graphics\""));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(format, Qt::PlainText);  // a file name with "<" in it stays as it is
  EXPECT_TRUE(modal);
}

struct StartupRow {
  std::function<void()> raise;
  const char* kind;
  const char* message;
};

TEST_F(ApplicationTest, StartupErrorBoxNamesTheKindAndGivesTheMessage) {
  const std::vector<StartupRow> rows{
      {[] { throw forms::EFOpenError("Cannot open file \"graphics\". No such file or directory"); }, "EFOpenError",
       "Cannot open file \"graphics\". No such file or directory"},
      {[] { throw forms::EJPEG("JPEG error #53"); }, "EJPEG", "JPEG error #53"},
      {[] { throw forms::EInvalidOperation("Invalid image size"); }, "EInvalidOperation", "Invalid image size"},
      {[] { throw std::runtime_error("something else"); }, "Exception", "something else"},
      {[] { throw std::bad_alloc(); }, "EOutOfMemory", nullptr},
  };
  for (const StartupRow& row : rows) {
    reports.clear();
    try {
      row.raise();
      ADD_FAILURE() << "the row raised nothing";
    } catch (const std::exception& error) {
      forms::Application->ShowStartupError(error);
      EXPECT_EQ(forms::TApplication::ErrorKind(error), QString::fromLatin1(row.kind));
    }
    ASSERT_EQ(reports.size(), 1u) << row.kind;
    EXPECT_EQ(reports[0].title, QStringLiteral("Application Error"));
    EXPECT_TRUE(reports[0].text.contains(QString::fromLatin1(row.kind))) << reports[0].text.toStdString();
    if (row.message) {
      EXPECT_TRUE(reports[0].text.contains(QString::fromUtf8(row.message)));
    }
  }
}

struct Spare : forms::Form {};
struct Main : forms::Form {};

// Module-level references, as the program's windows have: the application clears them at its end.
Main* main_form = nullptr;
Spare* spare = nullptr;

// One test owns the main form: the first form created in the process becomes it.
TEST_F(ApplicationTest, FirstCreatedFormIsMainAndClosingItEndsRunWhileOthersAreOpen) {
  forms::Application->CreateForm(main_form);
  forms::Application->CreateForm(spare);
  ASSERT_NE(main_form, nullptr);
  ASSERT_NE(spare, nullptr);
  EXPECT_EQ(forms::Application->MainForm(), main_form);

  main_form->SetClientSize(100, 100);
  spare->SetClientSize(100, 100);
  main_form->Show();
  spare->Show();
  bool spare_closed_first = false;
  QTimer::singleShot(0, spare, [&] {
    // Closing another form only hides it; the loop goes on.
    spare->close();
    spare_closed_first = !spare->Visible();
    spare->Show();
    QTimer::singleShot(0, main_form, [&] { main_form->close(); });  // the close box of the main window
  });
  EXPECT_EQ(forms::Application->Run(), 0);
  EXPECT_TRUE(spare_closed_first);
  EXPECT_TRUE(forms::Application->Terminated());
  EXPECT_TRUE(spare->Visible());  // still open: the program, not Qt, decided to end
  // Run after the end returns at once.
  EXPECT_EQ(forms::Application->Run(), 0);
}

// The fonts fontconfig lists for the program, each font with all its family names.
std::vector<std::vector<std::string>> ListedFonts(FcConfig* config) {
  std::vector<std::vector<std::string>> fonts;
  FcPattern* any = FcPatternCreate();
  FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(config, any, family);
  for (int i = 0; set && i < set->nfont; ++i) {
    std::vector<std::string> names;
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n) {
      names.emplace_back(reinterpret_cast<const char*>(name));
    }
    fonts.push_back(std::move(names));
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(family);
  FcPatternDestroy(any);
  return fonts;
}

bool HasAStandInName(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(), [](const std::string& name) {
    return std::find(forms::kStandInFamilies.begin(), forms::kStandInFamilies.end(), name) !=
           forms::kStandInFamilies.end();
  });
}

// The application object lists only fonts of the families standing in for the windows' fonts, out of all those
// fontconfig would list by itself, and the windows' font names reach them.
TEST(ApplicationFonts, OnlyFontsOfTheStandInFamiliesAreListed) {
  const auto listed = ListedFonts(nullptr);
  ASSERT_FALSE(listed.empty());
  for (const auto& names : listed) EXPECT_TRUE(HasAStandInName(names)) << names.front();

  FcConfig* whole = FcInitLoadConfigAndFonts();  // the configuration as fontconfig reads it by itself
  ASSERT_NE(whole, nullptr);
  const auto all = ListedFonts(whole);
  FcConfigDestroy(whole);
  EXPECT_GT(all.size(), listed.size()) << "this machine has no other fonts to leave out";
  EXPECT_EQ(size_t(std::count_if(all.begin(), all.end(), HasAStandInName)), listed.size());
  EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Liberation Serif")));

  EXPECT_EQ(QFontInfo(forms::ToQFont({})).family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(QFontInfo(forms::ToQFont({.Name = QStringLiteral("Arial"), .Size = 19})).family(),
            QStringLiteral("Liberation Sans"));
}

// Families no installed font has: refused, and fontconfig's configuration is left as it was.
TEST(ApplicationFonts, FamiliesWithoutAnInstalledFontChangeNothing) {
  FcConfig* const before = FcConfigGetCurrent();
  const char* const none[] = {"No Such Family Anywhere"};
  EXPECT_FALSE(forms::ListOnlyFontsOf(none));
  const char* const unsafe[] = {"Liberation Sans</string></patelt></pattern></acceptfont>"};
  EXPECT_FALSE(forms::ListOnlyFontsOf(unsafe));
  EXPECT_EQ(FcConfigGetCurrent(), before);
  EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  forms::TApplication app(argc, argv);
  app.Initialize();
  return RUN_ALL_TESTS();
}
