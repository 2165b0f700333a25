// A day of the overlay's frames in minutes: its clock driven fast through the test hook, watched for any growth.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "clip_view.h"
#include "process_stats.h"
#include "main_window.h"

namespace {

using pellarin::main_window;

// Drives the main window's overlay through PELLARIN_SOAK_HOURS hours of frames (24 unless set) at the clip's own
// rate: every frame the clock moves on by one frame, the tick picks it and the event loop paints it; every clip
// hour's worth of frames, the overlay is also hidden and shown again and moved to another cell, as game ends and
// new games do. Against the state after the first hour: resident memory, open file descriptors, live QObjects,
// QTimers and registered timers must not grow. One leaked byte per frame would show as 0.8 MiB over the day.
TEST(DayOfFrames, OverlayRunsADayWithoutGrowth) {
  forms::ClipView& overlay = main_window->Overlay;
  main_window->NewGame();
  QApplication::processEvents();
  ASSERT_TRUE(overlay.isVisible());
  ASSERT_GT(overlay.FrameCount(), 1) << "the clip has no frames to loop";
  ASSERT_GT(overlay.FrameMilliseconds(), 0);

  const char* hours_text = std::getenv("PELLARIN_SOAK_HOURS");
  const long hours = hours_text != nullptr && *hours_text != '\0' ? std::strtol(hours_text, nullptr, 10) : 24;
  const long frames_per_hour = 3600L * 1000 / overlay.FrameMilliseconds();
  std::printf("day of frames: %ld hours of %d ms frames, %ld frames\n", hours, overlay.FrameMilliseconds(),
              hours * frames_per_hour);

  long resident = 0;
  int descriptors = 0;
  soak::ObjectCount objects;
  std::size_t running = 0;
  int loops_seen = 0;
  for (long frame = 1; frame <= hours * frames_per_hour; ++frame) {
    const int before = overlay.CurrentFrame();
    overlay.AdvanceFrames(1);
    overlay.Tick();
    QApplication::processEvents();
    if (overlay.CurrentFrame() < before) ++loops_seen;  // wrapped round to the loop's start
    if (frame % frames_per_hour == 0) {
      overlay.Hide();
      QApplication::processEvents();
      main_window->Board().MoveOverlay(static_cast<std::int32_t>(1 + (frame / frames_per_hour) % 64));
      overlay.Show();
      QApplication::processEvents();
      if (frame == frames_per_hour) {
        resident = soak::ResidentKiB();
        descriptors = soak::OpenFileDescriptors();
        objects = soak::CountObjects();
        running = soak::RunningTimers(350);
      }
    }
  }
  const long resident_end = soak::ResidentKiB();
  const soak::ObjectCount objects_end = soak::CountObjects();
  const std::size_t running_end = soak::RunningTimers(350);
  std::printf("day of frames: memory in use %ld -> %ld KiB, fds %d -> %d, objects %zu -> %zu, QTimers %zu -> %zu, "
              "running timers %zu -> %zu\n",
              resident, resident_end, descriptors, soak::OpenFileDescriptors(), objects.objects, objects_end.objects,
              objects.qtimers, objects_end.qtimers, running, running_end);
  EXPECT_GE(loops_seen, (hours * frames_per_hour) / overlay.FrameCount() - 1) << "the clip did not keep looping";
  if (hours > 1) {
    EXPECT_LE(resident_end - resident, 256) << "resident memory grew over the frames";
    EXPECT_EQ(soak::OpenFileDescriptors(), descriptors);
    EXPECT_EQ(objects_end.objects, objects.objects);
    EXPECT_EQ(objects_end.qtimers, objects.qtimers);
    EXPECT_EQ(objects_end.timers, objects.timers);
    EXPECT_EQ(running_end, running);
    EXPECT_GE(running, 1u) << "the visible overlay's timer did not run";
  }
}

}  // namespace
