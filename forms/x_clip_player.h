// XClipPlayer: a clip's frames kept in the X server and played onto a window by a thread of its own.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace forms {

// On Qt's xcb platform the frames, all of one size, go once into one pixmap of the screen's depth in the X
// server. While playing, a thread of the player's own sleeps to each frame boundary of the clip's clock and
// puts the frame of that moment on the window with one CopyArea of a few bytes, where sending the picture
// would be thousands; nothing else wakes for it, and while paused it waits without a timeout. It never waits
// for the X server, and it holds its lock while it sends a frame, so that once Play or Pause has returned no
// frame of an earlier state reaches the window. Elsewhere (another platform, a screen whose pixels are not
// 32-bit xRGB in this machine's byte order, a window of another depth, frames over the budget) Upload fails
// and the caller paints as usual.
class XClipPlayer {
 public:
  // The most pixel bytes kept in the X server.
  static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;

  XClipPlayer() = default;
  XClipPlayer(const XClipPlayer&) = delete;
  XClipPlayer& operator=(const XClipPlayer&) = delete;
  ~XClipPlayer() { Release(); }

  // Uploads the frames (32-bit, of one size; any alpha is dropped) to the application's X connection, for
  // the native window `window` (asked once for its depth); false, with nothing kept, when they cannot be
  // shown there this way.
  bool Upload(const std::vector<QImage>& frames, std::uint32_t window);
  bool Ready() const { return pixmap_ != 0; }
  std::uint32_t Window() const { return window_; }
  QSize FrameSize() const { return size_; }

  // The clock: frame n of the loop (counted from 0, modulo the frame count) is shown from
  // origin + n × frame duration on, origin on std::chrono::steady_clock.
  struct Clock {
    std::chrono::steady_clock::time_point origin;
    std::chrono::nanoseconds frame;
    std::int64_t offset_frames = 0;  // whole frames added to the clock's count
  };
  // Plays onto the window at `at` (window pixels) from the next frame boundary on.
  void Play(QPoint at, const Clock& clock);
  void Pause();
  bool Playing() const;
  // Frames the thread has put on the window so far.
  long FramesShown() const;
  // Stops the thread and frees the pixmap in the X server (when the connection that holds it is still the
  // application's).
  void Release();

 private:
  void Run();

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t pixmap_ = 0;
  std::uint32_t gc_ = 0;
  std::uint32_t window_ = 0;
  QSize size_;
  int count_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool playing_ = false;  // guarded by mutex_, as are the four below
  bool quit_ = false;
  QPoint at_;
  Clock clock_{};
  long frames_shown_ = 0;
  std::thread thread_;
};

// The application's X connection on Qt's xcb platform, else null.
xcb_connection_t* ApplicationXConnection();

}  // namespace forms
