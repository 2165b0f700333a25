// Prints what the page must show as the desktop's C++ holds it: the windows' texts, one "name<TAB>text" line each
// (from ui/window_texts.h), or with --tables the page's tables as JSON (web/page_tables.cpp), for the page's tests.
#include <iostream>
#include <string>
#include <string_view>

#include "page_tables.h"
#include "window_texts.h"

namespace {

void Print(std::string_view name, std::string_view text) { std::cout << name << '\t' << text << '\n'; }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--tables") {
    std::cout << pellarin::web::PageTablesJson() << '\n';
    return 0;
  }
  namespace texts = pellarin::texts;
  for (const std::string_view line : texts::kHelpLines) Print("help", line);
  Print("won", texts::kWonMessage.headline);
  Print("won", texts::kWonMessage.line);
  Print("lost", texts::kLostMessage.headline);
  Print("lost", texts::kLostMessage.line);
  // The About window's, by the names of the controls that show them.
  Print("ProductName", texts::kProductName);
  Print("Version", texts::kVersion);
  Print("Copyright", texts::kCopyright);
  Print("Label1", texts::kEmailLabel);
  Print("Edit1", texts::kEmail);
  Print("Label2", texts::kWebLabel);
  Print("Edit2", texts::kWeb);
  Print("Label3", texts::kReadmePointer);
  return 0;
}
