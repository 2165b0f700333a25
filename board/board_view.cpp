// BoardView: creating the board's widgets and the cell and overlay operations.
#include "board_view.h"

#include <QMetaObject>
#include <algorithm>
#include <cassert>
#include <memory>

#include "application.h"
#include "font.h"

namespace pellarin {

namespace {

// Deletes a half-built board when the constructor leaves by an exception.
struct PanelGuard {
  QPointer<forms::Panel>& panel;
  bool armed = true;
  ~PanelGuard() {
    if (armed) delete panel.data();
  }
};

// The mark's colours: the dark brown of the reachable face's ring for the disc, the face's palest gold for its rim
// and the figure.
constexpr QRgb kMarkDisc = qRgb(74, 45, 10);
constexpr QRgb kMarkFigure = qRgb(255, 246, 214);
constexpr qreal kMarkRadius = 9.5;
constexpr int kMarkFigurePixels = 14;

}  // namespace

void DrawKeyMark(QPainter& painter, const QRect& area, int key) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QPointF centre = QRectF(area).center();
  painter.setPen(QPen(QColor(kMarkFigure), 1.0));
  painter.setBrush(QColor(kMarkDisc));
  painter.drawEllipse(centre, kMarkRadius, kMarkRadius);
  // Every property of the font set, so that none comes from the window's font.
  painter.setFont(forms::ToQFont(forms::TFontSpec{QStringLiteral("Arial"), kMarkFigurePixels, true, pellarin::ui::kWindowText}));
  painter.setPen(QColor(kMarkFigure));
  const QRectF box(centre.x() - kMarkRadius, centre.y() - kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius);
  painter.drawText(box, Qt::AlignCenter, QString::number(key));
  painter.restore();
}

BoardView::BoardView(QWidget* parent) {
  panel_ = new forms::Panel(parent);
  PanelGuard guard{panel_};
  panel_->setObjectName(QStringLiteral("Panel1"));
  panel_->SetBounds(0, 0, kBoardPixels, kBoardPixels);

  for (std::int32_t k = 1; k <= kCellCount; ++k) {
    auto* view = new forms::ImageView(panel_);
    view->setObjectName(QStringLiteral("Image%1").arg(k));
    view->SetBounds(CellLeft(k), CellTop(k), kCellPixels, kCellPixels);
    // A click on a cell is the mouse at work on the board: the keys' marks go.
    view->SetOnClick([this, k](QObject*) {
      HideKeyMarks();
      if (on_cell_click_) on_cell_click_(k);
    });
    view->SetOnPaintOver([this, k](QPainter& painter, const QRect& area) { PaintKeyMark(k, painter, area); });
    images_[static_cast<std::size_t>(k - 1)] = view;
  }

  // The overlay comes after the cell views, so it lies above them. Its stored settings first, Active last.
  animate_ = new forms::ClipView(panel_);
  animate_->setObjectName(QStringLiteral("Animate1"));
  animate_->SetVisible(false);
  animate_->SetBounds(1, 8, kCellPixels, kCellPixels);
  animate_->SetFileName(kClipFile);
  animate_->SetStopFrame(kOverlayFrames);
  animate_->SetRepetitions(0);
  animate_->SetColor(kOverlayColor);
  animate_->raise();
  // The notice draws nothing and takes no input; it lies under the cells.
  notice_ = new forms::Notice(panel_);
  notice_->lower();
  animate_->SetActive(true);
  guard.armed = false;
}

BoardView::~BoardView() { delete panel_.data(); }

forms::ImageView& BoardView::Image(std::int32_t k) {
  assert(IsCell(k));
  return *images_[static_cast<std::size_t>(k - 1)];
}

void BoardView::ShowFetchedTile(std::int32_t cell) {
  if (!IsCell(cell) || !tiles_.FetchedTile) return;
  Image(cell).SetPicture(*tiles_.FetchedTile);
  NoteChange(cell);
}

void BoardView::EnableCell(std::int32_t cell) {
  if (!IsCell(cell)) return;
  forms::ImageView& view = Image(cell);
  view.SetEnabled(true);
  view.SetCursor(forms::CursorShape::kHandPoint);
  NoteChange(cell);
}

void BoardView::DisableCell(std::int32_t cell) {
  if (!IsCell(cell)) return;
  forms::ImageView& view = Image(cell);
  view.SetEnabled(false);
  view.SetCursor(forms::CursorShape::kDefault);
  NoteChange(cell);
}

void BoardView::NoteChange(std::int32_t cell) {
  changed_[static_cast<std::size_t>(cell - 1)] = true;
  if (announcement_queued_) return;
  announcement_queued_ = true;
  // Queued on the panel: dropped if the board goes first.
  QMetaObject::invokeMethod(panel_.data(), [this] { AnnounceChanges(); }, Qt::QueuedConnection);
}

std::vector<std::int32_t> BoardView::AnnounceChanges() {
  announcement_queued_ = false;
  const bool touched = std::find(changed_.begin(), changed_.end(), true) != changed_.end();
  std::vector<std::int32_t> announced;
  for (std::int32_t k = 1; k <= kCellCount; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    if (!changed_[i]) continue;
    changed_[i] = false;
    forms::ImageView& view = Image(k);
    const QString name = view.AccessibleName() ? view.AccessibleName()() : view.accessibleName();
    if (name == announced_[i]) continue;
    announced_[i] = name;
    forms::AnnounceChange(&view);
    announced.push_back(k);
  }
  // The turn last: a screen reader skips an event that has many others queued behind it (Orca 43 with
  // 50, a new game after a long one changes every cell), and the notice holds no focus to save it.
  if (touched && turn_announcement_) notice_->Announce(turn_announcement_());
  return announced;
}

void BoardView::RepeatAnnouncement() {
  if (turn_announcement_) notice_->Announce(turn_announcement_());
}

void BoardView::SetKeyMarksShown(bool shown) {
  if (key_marks_shown_ == shown) return;
  key_marks_shown_ = shown;
  for (forms::ImageView* view : images_) view->update();
}

void BoardView::PaintKeyMark(std::int32_t cell, QPainter& painter, const QRect& area) const {
  if (!key_marks_shown_ || !key_of_) return;
  if (const int key = key_of_(cell); key != 0) DrawKeyMark(painter, area, key);
}

void BoardView::JumpByKey(std::int32_t cell) {
  if (!IsCell(cell)) return;
  ShowKeyMarks();
  forms::RunHandler(
      [this, cell](QObject*) {
        if (on_cell_click_) on_cell_click_(cell);
      },
      &Image(cell));
}

void BoardView::MoveOverlay(std::int32_t cell) {
  if (!IsCell(cell)) return;
  animate_->SetTop(CellTop(cell));
  animate_->SetLeft(CellLeft(cell));
}

}  // namespace pellarin
