// TAnimate: an overlay that plays frames of an AVI clip in a loop, centred, its background keyed to a colour.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "avi.h"
#include "control.h"
#include "types.h"

namespace forms {

// Setting Active opens the clip named by FileName, decodes frames StartFrame … StopFrame (counted from 1;
// StopFrame 0 means the last frame) and starts playing them without end (Repetitions 0) at the clip's own
// frame rate. Every pixel exactly equal to the top-left pixel of the clip's first frame is drawn in
// Color, and so is the margin round a frame smaller than the view; a larger frame shows only its centre.
// The frames are prepared once when the clip is opened; a tick only picks the frame and asks for a
// repaint. The position follows the wall clock, so moving, hiding and showing never restart or stop the
// clip; while the view cannot be seen its timer is stopped. The view takes all mouse input over it.
// A clip plays at no more than kMaxFramesPerSecond, and its frames must fit the memory budget of kClipLimits
// with every copy the view keeps counted; a clip over it cannot be opened.
class TAnimate : public TControl<QWidget> {
  Q_OBJECT

 public:
  // The view keeps two copies of the frames of its loop: as decoded, and keyed (media::kOverlayClipLimits).
  static constexpr media::ClipLimits kClipLimits = media::kOverlayClipLimits;
  // Frames shorter than 1/25 s are shown for 1/25 s; a clip asking for more than this plays slower.
  static constexpr int kMaxFramesPerSecond = 25;

  explicit TAnimate(QWidget* parent = nullptr);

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
  bool Center() const { return true; }
  bool Transparent() const { return true; }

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
  // Bytes of pixels the view keeps for its frames, every copy counted.
  std::size_t FrameBytes() const;

  // Test hooks: moves the clock on by whole frames, and runs one tick at once.
  void AdvanceFrames(int count);
  void Tick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Open();
  void KeyFrames();
  int FrameIndexNow() const;
  void UpdateTimer(bool visible);

  std::string file_name_;
  int start_frame_ = 1;
  int stop_frame_ = 0;
  int repetitions_ = 0;
  TColor color_ = clBtnFace;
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
};

}  // namespace forms
