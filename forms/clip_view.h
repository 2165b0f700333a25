// ClipView: an overlay that plays frames of an AVI clip in a loop, centred, its background keyed to a colour.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWindow>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "avi.h"
#include "control.h"
#include "types.h"
#include "x_clip_player.h"

namespace forms {

// Setting Active opens the clip named by FileName, decodes frames StartFrame … StopFrame (counted from 1;
// StopFrame 0 means the last frame) and starts playing them without end (Repetitions 0) at the clip's own
// frame rate. Every pixel exactly equal to the top-left pixel of the clip's first frame is drawn in
// Color, and so is the margin round a frame smaller than the view; a larger frame shows only its centre.
// The frames are prepared once when the clip is opened. On X, while the view lies whole and unobscured in
// an exposed window and the clip loops without end, the view's pictures of the frames are kept in the X
// server and a thread of its own puts each on the window at its time (XClipPlayer): the program's event loop
// does nothing for a frame, and Qt's repaints of the view (moves, exposes, the cells under it) paint the frame
// of their moment as usual. Elsewhere one repeating timer on the frame boundaries of the wall clock asks for a
// repaint of the view's rectangle alone when the frame changes. The position follows the wall clock, so
// moving, hiding and showing never restart or stop the clip; while the view cannot be seen nothing runs for
// it. The view takes all mouse input over it.
// A clip plays at no more than kMaxFramesPerSecond, and its frames must fit the memory budget of kClipLimits
// with every copy the view keeps counted; a clip over it cannot be opened.
class ClipView : public ControlBase<QWidget> {
  Q_OBJECT

 public:
  // The view keeps two copies of the frames of its loop: as decoded, and keyed (media::kOverlayClipLimits).
  static constexpr media::ClipLimits kClipLimits = media::kOverlayClipLimits;
  // Frames shorter than 1/25 s are shown for 1/25 s; a clip asking for more than this plays slower.
  static constexpr int kMaxFramesPerSecond = 25;

  explicit ClipView(QWidget* parent = nullptr);

  std::string FileName() const { return file_name_; }
  void SetFileName(const std::string& name) { file_name_ = name; }
  int StartFrame() const { return start_frame_; }
  void SetStartFrame(int frame) { start_frame_ = frame; }
  int StopFrame() const { return stop_frame_; }
  void SetStopFrame(int frame) { stop_frame_ = frame; }
  int Repetitions() const { return repetitions_; }
  void SetRepetitions(int count) { repetitions_ = count; }
  TColor Color() const { return color_; }
  void SetColor(TColor color);

  bool Active() const { return active_; }
  // true: opens the clip and starts playing from StartFrame; raises Exception("Cannot open AVI") when the
  // clip cannot be opened or played, its detail the folder and the clip reader's reason. false: stops on the frame shown.
  void SetActive(bool active);

  // Number of frames that play in the loop (0 until a clip is open) and the clip's frame duration.
  int FrameCount() const { return static_cast<int>(frames_.size()); }
  int FrameMilliseconds() const { return frame_ms_; }
  // The clip frame (counted from 1) that is shown now.
  int CurrentFrame() const;
  // The prepared picture of a frame in the loop (0-based), keyed and not yet centred.
  const QImage& Frame(int index) const { return frames_.at(static_cast<std::size_t>(index)); }
  bool TimerRunning() const { return timer_.isActive(); }
  // Whether the frames are played by the X server copy of them (on X), and how many it has shown so far.
  bool PlayedInServer() const { return player_.Playing(); }
  long FramesShownInServer() const { return player_.FramesShown(); }
  // Bytes of pixels the view keeps for its frames, every copy counted.
  std::size_t FrameBytes() const;

  // Test hooks: moves the clock on by whole frames, and runs one tick at once.
  void AdvanceFrames(int count);
  void Tick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Open();
  void KeyFrames();
  int FrameIndexNow() const;
  void UpdateTimer(bool visible);
  void OnTimer();
  // The view's picture of frame `index`: Color, and the frame centred over it, into 32-bit rows.
  void Compose(int index, std::uint32_t* rows, qsizetype words_per_row) const;
  // Plays the frames from the X server when the view can be seen whole there, else pauses that. The frames
  // go to the server only on a tick of the timer (`may_upload`), so that a first show does not wait for it:
  // until then the timer plays the clip.
  void UpdatePlayer(bool may_upload = false);
  void ForgetServerFrames();

  std::string file_name_;
  int start_frame_ = 1;
  int stop_frame_ = 0;
  int repetitions_ = 0;
  TColor color_ = pellarin::ui::kBtnFace;
  bool active_ = false;

  std::vector<std::vector<std::uint32_t>> raw_frames_;  // frames of the loop as decoded, 0xFFRRGGBB
  int frame_width_ = 0, frame_height_ = 0;
  std::vector<QImage> frames_;       // the same with the colour key applied
  std::uint32_t key_ = 0;            // 0xFFRRGGBB of the first frame's top-left pixel
  int first_frame_ = 1;              // clip frame number of the loop's first frame
  int frame_ms_ = 100;
  QElapsedTimer clock_;
  std::int64_t offset_frames_ = 0;   // whole frames added by AdvanceFrames
  int stopped_index_ = 0;            // frame shown while not active
  int shown_index_ = -1;             // frame painted last
  QTimer timer_;
  bool timer_on_boundaries_ = false;  // the repeating timer runs in step with the frame boundaries
  XClipPlayer player_;               // the view's pictures of the frames, kept in the X server
  bool player_refused_ = false;      // they cannot be kept there (not X, another format)
  QPointer<QWindow> watched_window_; // the window whose exposure is watched
};

}  // namespace forms
