// TAnimate: opening the clip, keying the frames once, pacing the loop by the wall clock, painting a frame.
#include "animate.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <filesystem>

#include "avi.h"
#include "errors.h"
#include "load_errors.h"

namespace forms {

namespace {

constexpr int kDefaultFrameMs = 100;  // for a clip that gives no frame duration
constexpr int kMinFrameMs = 1000 / TAnimate::kMaxFramesPerSecond;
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

TAnimate::TAnimate(QWidget* parent) : TControl<QWidget>(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(ToCursorShape(crDefault));
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &TAnimate::Tick);
}

void TAnimate::SetColor(TColor color) {
  color_ = color;
  KeyFrames();
  update();
}

void TAnimate::SetActive(bool active) {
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
  UpdateTimer(isVisible());
  update();
}

void TAnimate::Open() {
  const int last_wanted = stop_frame_ > 0 ? stop_frame_ : INT_MAX;
  media::Clip clip;
  try {
    clip = media::ReadClipFile(file_name_, last_wanted, kClipLimits);
  } catch (const media::ClipError& e) {
    throw Exception(media::kCannotOpenAvi).AboutFile(file_name_, e.what());
  }
  const std::string clip_name = "clip '" + std::filesystem::path(file_name_).filename().string() + "'";
  const int count = static_cast<int>(clip.frames.size());
  if (count == 0 || clip.width <= 0 || clip.height <= 0)
    throw Exception(media::kCannotOpenAvi).AboutFile(file_name_, clip_name + " has no frame to play");
  for (const auto& frame : clip.frames)
    if (frame.size() != static_cast<std::size_t>(clip.width) * static_cast<std::size_t>(clip.height))
      throw Exception(media::kCannotOpenAvi).AboutFile(file_name_, clip_name + " has a frame of the wrong size");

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

void TAnimate::KeyFrames() {
  const std::uint32_t fill = ToQColor(color_, palette()).rgb();
  frames_.clear();
  frames_.reserve(raw_frames_.size());
  for (const auto& raw : raw_frames_) frames_.push_back(Keyed(raw, frame_width_, frame_height_, key_, fill));
}

std::size_t TAnimate::FrameBytes() const {
  std::size_t bytes = 0;
  for (const auto& raw : raw_frames_) bytes += raw.capacity() * sizeof(std::uint32_t);
  for (const QImage& keyed : frames_) bytes += static_cast<std::size_t>(keyed.sizeInBytes());
  return bytes;
}

int TAnimate::FrameIndexNow() const {
  const auto count = static_cast<std::int64_t>(frames_.size());
  if (count == 0) return 0;
  if (!active_) return std::min<int>(stopped_index_, static_cast<int>(count - 1));
  const std::int64_t played = clock_.elapsed() / frame_ms_ + offset_frames_;
  if (repetitions_ > 0 && played >= count * repetitions_) return static_cast<int>(count - 1);
  return static_cast<int>(played % count);
}

int TAnimate::CurrentFrame() const { return first_frame_ + FrameIndexNow(); }

void TAnimate::AdvanceFrames(int count) {
  offset_frames_ += count;
  Tick();
}

void TAnimate::Tick() {
  if (FrameIndexNow() != shown_index_) update();
  UpdateTimer(isVisible());
}

// One single-shot timer, armed for the next frame boundary of the wall clock, and only while a clip of
// more than one frame is playing where it can be seen.
void TAnimate::UpdateTimer(bool visible) {
  bool wanted = active_ && visible && frames_.size() > 1;
  if (wanted && repetitions_ > 0) {
    const std::int64_t played = clock_.elapsed() / frame_ms_ + offset_frames_;
    wanted = played < static_cast<std::int64_t>(frames_.size()) * repetitions_;
  }
  if (!wanted) {
    timer_.stop();
    return;
  }
  const int until_next = frame_ms_ - static_cast<int>(clock_.elapsed() % frame_ms_);
  timer_.start(until_next);
}

void TAnimate::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(color_, palette()));
  if (frames_.empty()) return;
  shown_index_ = FrameIndexNow();
  const QImage& frame = frames_[static_cast<std::size_t>(shown_index_)];
  painter.drawImage(QPoint((width() - frame.width()) / 2, (height() - frame.height()) / 2), frame);
}

void TAnimate::showEvent(QShowEvent* event) {
  TControl<QWidget>::showEvent(event);
  UpdateTimer(true);
}

void TAnimate::hideEvent(QHideEvent* event) {
  TControl<QWidget>::hideEvent(event);
  UpdateTimer(false);
}

// The overlay keeps the mouse to itself: nothing over it reaches what lies beneath.
void TAnimate::mousePressEvent(QMouseEvent* event) { event->accept(); }
void TAnimate::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void TAnimate::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void TAnimate::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

}  // namespace forms
