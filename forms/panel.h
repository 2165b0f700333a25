// TPanel: a plain container with a bevelled face and a centred caption; it ignores the mouse.
#pragma once

#include <QString>
#include <QWidget>

#include "control.h"
#include "types.h"

namespace forms {

enum TBevelCut { bvNone, bvLowered, bvRaised };

// Draws its face on clBtnFace: an outer and an inner bevel one pixel wide each, then the caption
// centred in the parent's font. Mouse input that reaches the panel itself (not one of its children)
// is taken and ignored, so it goes no further up.
class TPanel : public TControl<QWidget> {
  Q_OBJECT

 public:
  explicit TPanel(QWidget* parent = nullptr);

  TBevelCut BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(TBevelCut cut);
  TBevelCut BevelInner() const { return bevel_inner_; }
  void SetBevelInner(TBevelCut cut);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  TBevelCut bevel_outer_ = bvRaised;
  TBevelCut bevel_inner_ = bvNone;
  QString caption_ = QStringLiteral("Panel1");
};

}  // namespace forms
