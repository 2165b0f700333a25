// Bevel: a lowered or raised box outline drawn over whatever lies inside it; it takes no mouse input.
#pragma once

#include <QWidget>

#include "control.h"

namespace forms {

enum class BevelShape { kBox };
enum class BevelStyle { kLowered, kRaised };

class Bevel : public ControlBase<QWidget> {
  Q_OBJECT

 public:
  explicit Bevel(QWidget* parent = nullptr);

  BevelShape Shape() const { return shape_; }
  void SetShape(BevelShape shape);
  BevelStyle Style() const { return style_; }
  void SetStyle(BevelStyle style);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BevelShape shape_ = BevelShape::kBox;
  BevelStyle style_ = BevelStyle::kLowered;
};

}  // namespace forms
