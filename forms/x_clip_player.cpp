// XClipPlayer: uploading frames into one X pixmap of the screen's format, and the thread that copies them onto a window.
#include "x_clip_player.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>

namespace forms {

// Plays a looping clip by keeping its frames stacked in one pixmap in the X server and copying one
// frame's strip to the window as the clock crosses frame boundaries. Upload checks the screen,
// window and sizes, fills the pixmap and starts the thread that executes Run. Play and Pause
// change the state under mutex_ and wake that thread, which sends its copies under the same lock;
// before a successful Upload they do nothing. Release joins the thread before freeing what it
// uses, and Upload begins with it, so a player holds one clip at a time.
xcb_connection_t* ApplicationXConnection() {
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!gui) return nullptr;
  auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

namespace {

// Whether the default screen takes ZPixmap images of its root depth as 32-bit words 0x??RRGGBB in this
// machine's byte order, as QImage::Format_RGB32 holds them.
bool ScreenTakesRgb32(xcb_connection_t* connection, xcb_screen_t* screen) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
  if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != little) return false;
  if (screen->root_depth != 24 && screen->root_depth != 32) return false;
  bool bpp32 = false;
  // A depth of 24 may still be stored in 24 bits per pixel, so the stored size is looked up apart
  // from the depth.
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
    if (it.data->depth == screen->root_depth) bpp32 = it.data->bits_per_pixel == 32;
  if (!bpp32) return false;
  for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
    if (depths.data->depth != screen->root_depth) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
      const xcb_visualtype_t* v = visuals.data;
      if (v->visual_id != screen->root_visual) continue;
      return v->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v->red_mask == 0xFF0000u && v->green_mask == 0xFF00u &&
             v->blue_mask == 0xFFu;
    }
  }
  return false;
}

}  // namespace

bool XClipPlayer::Upload(const std::vector<QImage>& frames, std::uint32_t window) {
  // Done before any check, so a refused upload also drops the previous clip and leaves Ready()
  // false.
  Release();
  xcb_connection_t* connection = ApplicationXConnection();
  if (!connection || xcb_connection_has_error(connection) || frames.empty()) return false;
  const QSize size = frames.front().size();
  if (size.isEmpty()) return false;
  const std::size_t frame_bytes = static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
  if (frame_bytes * frames.size() > kMaxBytes) return false;
  for (const QImage& frame : frames)
    if (frame.size() != size || frame.depth() != 32) return false;
  // One request carries at most the connection's maximum length; a frame row by row would do, but a frame of
  // this budget fits.
  if (frame_bytes + 64 > static_cast<std::size_t>(xcb_get_maximum_request_length(connection)) * 4) return false;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen || !ScreenTakesRgb32(connection, screen)) return false;
  // A copy needs the window's depth to be the pixmap's: asked once, here.
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
  // No reply, as for a window that no longer exists, counts as a mismatch.
  const bool same_depth = geometry != nullptr && geometry->depth == screen->root_depth;
  std::free(geometry);
  if (!same_depth) return false;

  const int count = static_cast<int>(frames.size());
  // CopyArea takes signed 16-bit source coordinates, so the whole stack must stay within 32767
  // rows: 100 frames of 60 rows make 6000.
  if (size.width() > 32767 || static_cast<long long>(size.height()) * count > 32767) return false;
  connection_ = connection;
  pixmap_ = xcb_generate_id(connection);
  xcb_create_pixmap(connection, screen->root_depth, pixmap_, screen->root, static_cast<std::uint16_t>(size.width()),
                    static_cast<std::uint16_t>(size.height() * count));
  gc_ = xcb_generate_id(connection);
  // No GraphicsExpose or NoExpose event after each copy: nobody would read them.
  const std::uint32_t values[] = {0};
  xcb_create_gc(connection, gc_, pixmap_, XCB_GC_GRAPHICS_EXPOSURES, values);
  // Holds one frame at a time; xcb has taken the data when xcb_put_image returns, so the next
  // frame can overwrite it.
  std::vector<std::uint32_t> rows(frame_bytes / 4);
  for (int i = 0; i < count; ++i) {
    const QImage& frame = frames[static_cast<std::size_t>(i)];
    for (int y = 0; y < size.height(); ++y) {
      const auto* from = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
      std::copy(from, from + size.width(), rows.begin() + static_cast<std::ptrdiff_t>(y) * size.width());
    }
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_, static_cast<std::uint16_t>(size.width()),
                  static_cast<std::uint16_t>(size.height()), 0, static_cast<std::int16_t>(size.height() * i), 0,
                  screen->root_depth, static_cast<std::uint32_t>(frame_bytes),
                  reinterpret_cast<const std::uint8_t*>(rows.data()));
  }
  xcb_flush(connection);
  size_ = size;
  count_ = count;
  window_ = window;
  // Started last, because Run reads connection_, pixmap_, size_ and count_ without these being set
  // under the lock.
  thread_ = std::thread([this] { Run(); });
  return true;
}

void XClipPlayer::Play(QPoint at, const Clock& clock) {
  if (!Ready()) return;
  {
    std::lock_guard lock(mutex_);
    playing_ = true;
    at_ = at;
    clock_ = clock;
  }
  wake_.notify_one();
}

void XClipPlayer::Pause() {
  if (!Ready()) return;
  {
    std::lock_guard lock(mutex_);
    playing_ = false;
  }
  wake_.notify_one();
}

bool XClipPlayer::Playing() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

long XClipPlayer::FramesShown() const {
  std::lock_guard lock(mutex_);
  return frames_shown_;
}

void XClipPlayer::Run() {
  using std::chrono::steady_clock;
  std::unique_lock lock(mutex_);
  int shown = -1;
  Clock played{};
  QPoint played_at;
  while (!quit_) {
    if (!playing_) {
      // Forgetting the last frame makes a resumed clip copy its frame again even if the index is
      // the same.
      shown = -1;
      wake_.wait(lock);
      continue;
    }
    // A new state starts afresh: its first boundary shows its frame whatever was shown before.
    if (played.origin != clock_.origin || played.frame != clock_.frame || played.offset_frames != clock_.offset_frames ||
        played_at != at_) {
      played = clock_;
      played_at = at_;
      shown = -1;
    }
    // A zero or negative duration becomes 1 ns, so the divisions below never divide by zero.
    const auto frame = played.frame.count() > 0 ? played.frame : std::chrono::nanoseconds(1);
    const std::int64_t elapsed = (steady_clock::now() - played.origin) / frame;
    // With 100 ms frames, 250 ms after the origin gives elapsed 2 and a boundary at 300 ms. The
    // wait gives up the lock, so Play, Pause and Release can get in.
    const auto boundary = played.origin + frame * (elapsed + 1);
    // Woken early by Play or Pause, the loop looks at the state again.
    if (wake_.wait_until(lock, boundary) == std::cv_status::no_timeout && steady_clock::now() < boundary) continue;
    if (!playing_ || quit_ || played_at != at_ || played.origin != clock_.origin) continue;
    // Counted again from the present, so a late wake skips frames instead of falling behind: at
    // 520 ms the count is 5, plus the offset.
    const std::int64_t now = (steady_clock::now() - played.origin) / frame + played.offset_frames;
    // The second modulo keeps a negative count in range: -1 of 8 frames gives 7.
    const int index = static_cast<int>(((now % count_) + count_) % count_);
    // A one-frame clip is thus copied once per state, not at each boundary.
    if (index == shown) continue;
    xcb_copy_area(connection_, pixmap_, window_, gc_, 0, static_cast<std::int16_t>(size_.height() * index),
                  static_cast<std::int16_t>(at_.x()), static_cast<std::int16_t>(at_.y()),
                  static_cast<std::uint16_t>(size_.width()), static_cast<std::uint16_t>(size_.height()));
    xcb_flush(connection_);
    shown = index;
    ++frames_shown_;
  }
}

void XClipPlayer::Release() {
  if (thread_.joinable()) {
    {
      // Setting quit_ under the lock keeps the wake-up from falling between Run's test and its
      // wait.
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  // The pointers are compared first, so a connection the application no longer has is not touched.
  if (pixmap_ != 0 && connection_ == ApplicationXConnection() && !xcb_connection_has_error(connection_)) {
    xcb_free_gc(connection_, gc_);
    xcb_free_pixmap(connection_, pixmap_);
    xcb_flush(connection_);
  }
  connection_ = nullptr;
  pixmap_ = gc_ = window_ = 0;
  size_ = QSize();
  count_ = 0;
  std::lock_guard lock(mutex_);
  // quit_ must be false again, or the thread of the next Upload would end at once.
  playing_ = quit_ = false;
}

}  // namespace forms
