// Panel: a plain container with a bevelled face and a centred caption; it ignores the mouse.
#pragma once

#include <QString>
#include <QWidget>

#include "control.h"
#include "types.h"

namespace forms {

enum class BevelCut { kNone, kLowered, kRaised };

// Draws its face on pellarin::ui::kBtnFace: an outer and an inner bevel one pixel wide each, then the caption
// centred in the parent's font. Mouse input that reaches the panel itself (not one of its children)
// is taken and ignored, so it goes no further up.
class Panel : public ControlBase<QWidget> {
  Q_OBJECT

 public:
  explicit Panel(QWidget* parent = nullptr);

  BevelCut BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(BevelCut cut);
  BevelCut BevelInner() const { return bevel_inner_; }
  void SetBevelInner(BevelCut cut);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  BevelCut bevel_outer_ = BevelCut::kRaised;
  BevelCut bevel_inner_ = BevelCut::kNone;
  QString caption_ = QStringLiteral("Panel1");
};

}  // namespace forms
