// A fontconfig configuration of the system's and the player's files, whose font list holds only some families.
#include "font_config.h"

#include <fontconfig/fontconfig.h>

#include <string>
#include <string_view>

namespace forms {
namespace {

// Fonts of the families are accepted; every other font is rejected (an empty pattern matches any font). An accepted
// font is never rejected.
std::string SelectionRules(std::span<const char* const> families) {
  std::string xml =
      "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
      "<fontconfig><selectfont><acceptfont>";
  for (const char* family : families) {
    for (const char c : std::string_view(family)) {
      // The names are the program's own; nothing that would need escaping in XML belongs in a family name here.
      if (c == '<' || c == '>' || c == '&') return {};
    }
    xml += "<pattern><patelt name=\"family\"><string>";
    xml += family;
    xml += "</string></patelt></pattern>";
  }
  xml += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont></fontconfig>";
  return xml;
}

bool ListsAnyFont(FcConfig* config) {
  FcPattern* any = FcPatternCreate();
  FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = (any && family) ? FcFontList(config, any, family) : nullptr;
  const bool found = fonts && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  if (family) FcObjectSetDestroy(family);
  if (any) FcPatternDestroy(any);
  return found;
}

bool HasCacheFolder(FcConfig* config) {
  FcStrList* folders = FcConfigGetCacheDirs(config);
  if (!folders) return false;
  const bool found = FcStrListNext(folders) != nullptr;
  FcStrListDone(folders);
  return found;
}

}  // namespace

bool ListOnlyFontsOf(std::span<const char* const> families) {
  const std::string rules = SelectionRules(families);
  if (families.empty() || rules.empty()) return false;
  FcConfig* config = FcConfigCreate();
  if (!config) return false;
  // The configuration fontconfig itself would read (FONTCONFIG_FILE, or fonts.conf and everything it includes:
  // conf.d, the player's files), then the selection. Without a cache folder every start would scan the font files.
  bool ok = FcConfigParseAndLoad(config, nullptr, FcTrue) &&
            FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue) &&
            HasCacheFolder(config) && FcConfigBuildFonts(config) && ListsAnyFont(config);
  if (ok) {
    // Qt reads the font list once; a rescan during the game would only cost time, and would read the configuration
    // anew without the selection.
    FcConfigSetRescanInterval(config, 0);
    ok = FcConfigSetCurrent(config);
  }
  FcConfigDestroy(config);  // the current configuration holds a reference of its own
  return ok;
}

}  // namespace forms
