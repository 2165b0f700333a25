// ClipView: opening the clip, keying the frames once, pacing the loop by the wall clock, painting a frame.
#include "clip_view.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <filesystem>

#include "avi.h"
#include "errors.h"
#include "error_texts.h"
#include "file_detail_texts.h"

namespace forms {

namespace {

constexpr int kDefaultFrameMs = 100;  // for a clip that gives no frame duration
constexpr int kMinFrameMs = 1000 / ClipView::kMaxFramesPerSecond;
constexpr int kMaxFrameMs = 10000;

// The frame with every pixel of the key colour replaced by `fill`.
QImage Keyed(const std::vector<std::uint32_t>& pixels, int width, int height, std::uint32_t key, std::uint32_t fill) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = (from[x] | 0xFF000000u) == key ? fill : from[x];
  }
  return image;
}

}  // namespace

ClipView::ClipView(QWidget* parent) : ControlBase<QWidget>(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(ToCursorShape(CursorShape::kDefault));
  // Precise: a coarse timer may wake early and then once more for the same frame.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &ClipView::OnTimer);
}

void ClipView::SetColor(TColor color) {
  color_ = color;
  KeyFrames();
  UpdatePlayer();
  update();
}

void ClipView::SetActive(bool active) {
  if (active == active_) return;
  if (active) {
    Open();
    active_ = true;
    offset_frames_ = 0;
    clock_.start();
  } else {
    stopped_index_ = FrameIndexNow();
    active_ = false;
  }
  shown_index_ = -1;
  UpdatePlayer();
  UpdateTimer(isVisible());
  update();
}

void ClipView::Open() {
  const int last_wanted = stop_frame_ > 0 ? stop_frame_ : INT_MAX;
  media::Clip clip;
  try {
    clip = media::ReadClipFile(file_name_, last_wanted, kClipLimits);
  } catch (const media::ClipError& e) {
    throw Exception(std::string(pellarin::ui::errors::kCannotOpenClip)).AboutFile(file_name_, e.what());
  }
  const std::string clip_name = std::filesystem::path(file_name_).filename().string();
  const int count = static_cast<int>(clip.frames.size());
  if (count == 0 || clip.width <= 0 || clip.height <= 0)
    throw Exception(std::string(pellarin::ui::errors::kCannotOpenClip)).AboutFile(file_name_, pellarin::ui::file_details::NoFrameToPlay(clip_name));
  for (const auto& frame : clip.frames)
    if (frame.size() != static_cast<std::size_t>(clip.width) * static_cast<std::size_t>(clip.height))
      throw Exception(std::string(pellarin::ui::errors::kCannotOpenClip)).AboutFile(file_name_, pellarin::ui::file_details::FrameOfWrongSizeIn(clip_name));

  // A clip shorter than asked for plays the frames it has.
  const int first = std::clamp(start_frame_, 1, count);
  const int last = std::max(first, std::min(last_wanted, count));
  key_ = clip.frames.front().front() | 0xFF000000u;
  raw_frames_.clear();
  frames_.clear();
  for (int n = first; n <= last; ++n) raw_frames_.push_back(std::move(clip.frames[static_cast<std::size_t>(n - 1)]));
  frame_width_ = clip.width;
  frame_height_ = clip.height;
  first_frame_ = first;
  frame_ms_ = clip.micro_sec_per_frame == 0
                  ? kDefaultFrameMs
                  : std::clamp(static_cast<int>(std::min<std::uint32_t>(clip.micro_sec_per_frame / 1000, INT_MAX)),
                               kMinFrameMs, kMaxFrameMs);
  stopped_index_ = 0;
  KeyFrames();
}

void ClipView::KeyFrames() {
  ForgetServerFrames();
  const std::uint32_t fill = ToQColor(color_, palette()).rgb();
  frames_.clear();
  frames_.reserve(raw_frames_.size());
  for (const auto& raw : raw_frames_) frames_.push_back(Keyed(raw, frame_width_, frame_height_, key_, fill));
}

std::size_t ClipView::FrameBytes() const {
  std::size_t bytes = 0;
  for (const auto& raw : raw_frames_) bytes += raw.capacity() * sizeof(std::uint32_t);
  for (const QImage& keyed : frames_) bytes += static_cast<std::size_t>(keyed.sizeInBytes());
  return bytes;
}

int ClipView::FrameIndexNow() const {
  const auto count = static_cast<std::int64_t>(frames_.size());
  if (count == 0) return 0;
  if (!active_) return std::min<int>(stopped_index_, static_cast<int>(count - 1));
  const std::int64_t played = clock_.elapsed() / frame_ms_ + offset_frames_;
  if (repetitions_ > 0 && played >= count * repetitions_) return static_cast<int>(count - 1);
  return static_cast<int>(played % count);
}

int ClipView::CurrentFrame() const { return first_frame_ + FrameIndexNow(); }

void ClipView::AdvanceFrames(int count) {
  offset_frames_ += count;
  UpdatePlayer();
  Tick();
}

void ClipView::Tick() {
  if (FrameIndexNow() != shown_index_) update();
  UpdateTimer(isVisible());
}

void ClipView::OnTimer() {
  // The first timeout falls on a frame boundary; from there the timer repeats once a frame.
  if (!timer_on_boundaries_) {
    timer_.start(frame_ms_);
    timer_on_boundaries_ = true;
  }
  Tick();
  // From the first tick on, the X server may play the frames instead (the timer then stops).
  if (!player_.Playing() && !player_refused_) {
    UpdatePlayer(true);
    UpdateTimer(isVisible());
  }
}

// One timer, only while a clip of more than one frame is playing where it can be seen and the X server does
// not play it: armed first for the next frame boundary of the wall clock, then repeating every frame (a
// precise timer keeps its phase).
void ClipView::UpdateTimer(bool visible) {
  bool wanted = active_ && visible && frames_.size() > 1 && !player_.Playing();
  if (wanted && repetitions_ > 0) {
    const std::int64_t played = clock_.elapsed() / frame_ms_ + offset_frames_;
    wanted = played < static_cast<std::int64_t>(frames_.size()) * repetitions_;
  }
  if (!wanted) {
    timer_.stop();
    timer_on_boundaries_ = false;
    return;
  }
  if (timer_.isActive()) return;
  const int until_next = frame_ms_ - static_cast<int>(clock_.elapsed() % frame_ms_);
  timer_.start(until_next);
  timer_on_boundaries_ = false;
}

void ClipView::Compose(int index, std::uint32_t* rows, qsizetype words_per_row) const {
  const std::uint32_t fill = ToQColor(color_, palette()).rgb();
  const QImage& frame = frames_[static_cast<std::size_t>(index)];
  const int left = (width() - frame.width()) / 2, top = (height() - frame.height()) / 2;
  for (int y = 0; y < height(); ++y) {
    std::uint32_t* row = rows + y * words_per_row;
    std::fill(row, row + width(), fill);
    const int fy = y - top;
    if (fy < 0 || fy >= frame.height()) continue;
    const auto* from = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(fy));
    const int x0 = std::max(0, left), x1 = std::min(width(), left + frame.width());
    for (int x = x0; x < x1; ++x) row[x] = from[x - left] | 0xFF000000u;
  }
}

// The X server plays the frames while the clip loops without end in a view that lies whole and unobscured in
// an exposed window at one device pixel per pixel; any change of those pauses it first, before Qt repaints.
void ClipView::UpdatePlayer(bool may_upload) {
  QWidget* top = window();
  QWindow* handle = top->windowHandle();
  if (handle && handle != watched_window_) {
    if (watched_window_) watched_window_->removeEventFilter(this);
    handle->installEventFilter(this);
    watched_window_ = handle;
  }
  const bool can = !player_refused_ && active_ && repetitions_ == 0 && frames_.size() > 1 && isVisible() &&
                   updatesEnabled() && !size().isEmpty() && handle != nullptr && handle->isExposed() &&
                   handle->devicePixelRatio() == 1.0 && visibleRegion() == QRegion(rect());
  if (!can) {
    player_.Pause();
    return;
  }
  const auto window_id = static_cast<std::uint32_t>(top->winId());
  if (!player_.Ready() || player_.Window() != window_id || player_.FrameSize() != size()) {
    if (!may_upload) {
      player_.Pause();
      return;
    }
    std::vector<QImage> pictures;
    if (ApplicationXConnection()) {
      pictures.reserve(frames_.size());
      for (int i = 0; i < FrameCount(); ++i) {
        QImage picture(size(), QImage::Format_RGB32);
        Compose(i, reinterpret_cast<std::uint32_t*>(picture.bits()), picture.bytesPerLine() / 4);
        pictures.push_back(std::move(picture));
      }
    }
    if (pictures.empty() || !player_.Upload(pictures, window_id)) {
      player_refused_ = true;
      return;
    }
  }
  const auto now = std::chrono::steady_clock::now();
  player_.Play(mapTo(top, QPoint(0, 0)),
               XClipPlayer::Clock{.origin = now - std::chrono::nanoseconds(clock_.nsecsElapsed()),
                                  .frame = std::chrono::milliseconds(frame_ms_),
                                  .offset_frames = offset_frames_});
}

void ClipView::ForgetServerFrames() {
  player_.Release();
  player_refused_ = false;
}

void ClipView::resizeEvent(QResizeEvent* event) {
  ForgetServerFrames();
  ControlBase<QWidget>::resizeEvent(event);
  UpdatePlayer();
  UpdateTimer(isVisible());
}

void ClipView::moveEvent(QMoveEvent* event) {
  ControlBase<QWidget>::moveEvent(event);
  UpdatePlayer();
}

// The window's exposure: shown again (restored, uncovered), Qt puts back what its backing store holds, which
// for the view may be an older frame than the server played; the view is repainted with the frame of now.
bool ClipView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_window_ && event->type() == QEvent::Expose) {
    if (player_.Ready() || player_refused_) update();
    UpdatePlayer();
    UpdateTimer(isVisible());
  }
  return ControlBase<QWidget>::eventFilter(watched, event);
}

void ClipView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(color_, palette()));
  if (frames_.empty()) return;
  shown_index_ = FrameIndexNow();
  const QImage& frame = frames_[static_cast<std::size_t>(shown_index_)];
  painter.drawImage(QPoint((width() - frame.width()) / 2, (height() - frame.height()) / 2), frame);
}

void ClipView::showEvent(QShowEvent* event) {
  ControlBase<QWidget>::showEvent(event);
  UpdatePlayer();
  UpdateTimer(true);
}

void ClipView::hideEvent(QHideEvent* event) {
  ControlBase<QWidget>::hideEvent(event);
  player_.Pause();
  UpdateTimer(false);
}

// The overlay keeps the mouse to itself: nothing over it reaches what lies beneath.
void ClipView::mousePressEvent(QMouseEvent* event) { event->accept(); }
void ClipView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void ClipView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void ClipView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

}  // namespace forms
