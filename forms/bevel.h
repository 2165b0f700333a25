// TBevel: a lowered or raised box outline drawn over whatever lies inside it; it takes no mouse input.
#pragma once

#include <QWidget>

#include "control.h"

namespace forms {

enum TBevelShape { bsBox };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TControl<QWidget> {
  Q_OBJECT

 public:
  explicit TBevel(QWidget* parent = nullptr);

  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape shape);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle style);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

}  // namespace forms
