// The help window's settings, layout, help text and handler.
#include "help_window.h"

#include <QIcon>
#include <QString>

#include <string_view>

#include "png.h"
#include "table_controls.h"
#include "window_texts.h"

namespace pellarin {

HelpWindow* help_window = nullptr;

QStringList HelpWindow::HelpText() {
  QStringList lines;
  for (const std::string_view line : texts::kHelpLines) lines.append(ToQString(line));
  return lines;
}

HelpWindow::HelpWindow(QWidget* parent) : Form(parent) {
  ApplyWindowSettings(*this, ui::kHelpWindow);
  const QIcon icon(QPixmap::fromImage(forms::ReadPng(QStringLiteral(":/art/help-icon.png"))));
  if (!icon.isNull()) SetIcon(icon);

  const TableControls controls(*this, ui::kHelpWindow);
  controls.Get<forms::GlyphButton>("OkButton")->SetOnClick([this](QObject* sender) { OnOkClicked(sender); });
  controls.Get<forms::Memo>("TextBox")->SetLines(HelpText());
}

// The one instance of this class: hiding this window hides it.
void HelpWindow::OnOkClicked(QObject* /*sender*/) { Hide(); }

}  // namespace pellarin
