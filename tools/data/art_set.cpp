// BuildArt: which source drawing becomes which picture, at which size and colour depth.
#include "art_set.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "glyph_look.h"
#include "quantize.h"
#include "svg_render.h"

namespace pellarin::data {
namespace {

QImage Opaque(const QString& path, int w, int h, QColor background = Qt::white) {
  return SvgArt(path).Render(w, h, background).convertToFormat(QImage::Format_RGB888);
}

QImage Transparent(const QString& path, int w, int h) { return SvgArt(path).Render(w, h); }

std::vector<std::uint8_t> ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  const QByteArray bytes = file.readAll();
  return {bytes.begin(), bytes.end()};
}

// A button glyph pair: the drawing, and its greyed twin for the disabled button.
// The greyed twin needs few colours (greys and its light shadow); the drawing gets the rest of the palette.
QImage GlyphPair(const QString& path, int w, int h, int colours) {
  const QImage enabled = Transparent(path, w, h);
  const int grey_colours = colours <= 16 ? 6 : colours / 4;
  return ReduceColoursSideBySide(enabled, colours - grey_colours, glyphs::DisabledLook(enabled), grey_colours);
}

}  // namespace

ArtSet BuildArt(const QString& art_dir) {
  const QDir dir(art_dir);
  auto src = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  ArtSet art;
  art.covered_face = Opaque(src("face-covered.svg"), kTilePixels, kTilePixels);
  art.reachable_face = Opaque(src("face-reachable.svg"), kTilePixels, kTilePixels);
  art.picture = Opaque(src("picture.svg"), kBoardPixels, kBoardPixels);
  art.strip = BuildStrip(art.covered_face, art.reachable_face, art.picture);

  art.clip = QuantiseClip(RenderKnightFrames(src("knight.svg")), kClipMicroSecPerFrame);
  art.clip_frames = ClipFramesAsImages(art.clip);

  const QImage icon36 = Transparent(src("icon.svg"), 36, 36);
  art.resources = {
      {"icon-16c.png", ReduceColours(icon36, 16), 4, "program icon, 16 colours"},
      {"icon-256c.png", ReduceColours(icon36, 256), 4, "program icon, 256 colours"},
      {"about.png", Opaque(src("about.svg"), 50, 50), 4, "about picture"},
      {"play.png", GlyphPair(src("play.svg"), 30, 17, 256), 4, "play glyph"},
      {"ok.png", GlyphPair(src("glyph-ok.svg"), 18, 18, 16), 4, "ok glyph"},
      {"help.png", GlyphPair(src("glyph-help.svg"), 18, 18, 16), 4, "help glyph"},
      {"close.png", GlyphPair(src("glyph-close.svg"), 18, 18, 16), 4, "close glyph"},
      {"finished.png", Opaque(src("finished.svg"), 105, 130), 3, "end of game"},
      {"help-icon.png", ReduceColours(Transparent(src("help-icon.svg"), 16, 16), 256), 4, "help window icon"},
  };
  art.icon_svg = ReadBytes(src("icon.svg"));
  // The glyphs' drawings as they are, which the buttons render at the screen's own size when it is scaled.
  art.glyph_sources = {{"play.svg", ReadBytes(src("play.svg"))},
                       {"ok.svg", ReadBytes(src("glyph-ok.svg"))},
                       {"help.svg", ReadBytes(src("glyph-help.svg"))},
                       {"close.svg", ReadBytes(src("glyph-close.svg"))}};
  // Up to 24 pixels the plainer small drawing reads better than the big one scaled down.
  for (int size : kHicolorSizes) {
    art.hicolor.emplace_back(size, Transparent(src(size <= 24 ? "icon-small.svg" : "icon.svg"), size, size));
  }
  return art;
}

}  // namespace pellarin::data
