// A small test window for the forms tests: buttons, an edit and a memo, with click counters per button.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <map>
#include <memory>
#include <string>

#include "activate.h"
#include "glyph_button.h"
#include "text_field.h"
#include "form.h"
#include "memo.h"
#include "show_active.h"

namespace forms_test {

// Types text through the window, one key at a time, as the window system delivers it.
inline void TypeText(QWindow* window, const QString& text) {
  for (QChar c : text) QTest::keyClick(window, c.toLatin1());
}

// Help / Play / Close (GlyphButtonKind::kCustom captions with accelerators), an OK button, an edit and a memo.
// Tab order: Help, Close, Play, Edit, Memo, OK. Every click is counted by button name.
struct TestForm {
  std::unique_ptr<forms::Form> form = std::make_unique<forms::Form>();
  forms::GlyphButton* help = nullptr;
  forms::GlyphButton* play = nullptr;
  forms::GlyphButton* close = nullptr;
  forms::GlyphButton* ok = nullptr;
  forms::TextField* edit = nullptr;
  forms::Memo* memo = nullptr;
  std::map<std::string, int> clicks;

  explicit TestForm(bool with_ok = true) {
    form->SetCaption(QStringLiteral("Test"));
    form->SetClientSize(300, 250);
    form->SetPosition(forms::Placement::kScreenCenter);
    help = Button("&Help", 10, 1);
    play = Button("&Play", 50, 3);
    close = Button("&Close", 90, 2);
    edit = new forms::TextField(form.get());
    edit->SetBounds(100, 10, 150, 21);
    edit->SetText(QStringLiteral("someone@example.org"));
    edit->SetTabOrder(4);
    memo = new forms::Memo(form.get());
    memo->SetBounds(100, 40, 150, 100);
    memo->SetLines({QStringLiteral("  first line "), QStringLiteral(""), QStringLiteral("third")});
    memo->SetTabOrder(5);
    if (with_ok) {
      ok = new forms::GlyphButton(form.get());
      ok->SetBounds(100, 200, 73, 33);
      ok->SetKind(forms::GlyphButtonKind::kOk);
      ok->SetTabOrder(6);
      ok->SetOnClick([this](QObject*) { ++clicks["OK"]; });
    }
  }

  forms::GlyphButton* Button(const char* caption, int top, int tab) {
    auto* b = new forms::GlyphButton(form.get());
    b->SetBounds(10, top, 65, 33);
    b->SetKind(forms::GlyphButtonKind::kCustom);
    b->SetCaption(QString::fromUtf8(caption));
    b->SetTabOrder(tab);
    std::string name = QString::fromUtf8(caption).remove(QLatin1Char('&')).toStdString();
    b->SetOnClick([this, name](QObject*) { ++clicks[name]; });
    return b;
  }

  // Shows the form and waits until it is active, so shortcuts and focus work.
  bool ShowActive() { return pellarin::test_support::ShowActive(form.get()); }

  QWindow* Window() const { return form->windowHandle(); }

  int Total() const {
    int n = 0;
    for (const auto& [name, count] : clicks) n += count;
    return n;
  }
};

}  // namespace forms_test
