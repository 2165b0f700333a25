// What assistive technology reads of the forms layer: a form's role, the notice, a view's fixed role, a text box's text.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QWidget>

#include "accessible.h"
#include "text_field.h"
#include "form.h"
#include "image_view.h"
#include "label.h"

namespace {

// Reads forms objects the way assistive technology does, through Qt's accessible interfaces, and
// checks role, name, state, actions and text. Each test sets up a form or control by its setters
// and then queries it through Face, often again after a change, since the answers must follow the
// object's current state. Face records a failure when Qt has no interface, and the interface it
// returns stays owned by Qt, so callers never delete it. The text box test runs once per sample
// text and works on the text interface directly.
QAccessibleInterface* Face(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(face, nullptr);
  return face;
}

TEST(FormAccessible, AFrameUnlessTheFormSaysItIsADialogEvenAfterItsCaptionWasAnnounced) {
  forms::Form frame;
  frame.SetCaption(QStringLiteral("Main"));
  EXPECT_EQ(Face(&frame)->role(), QAccessible::Window);
  // Named by its caption before it is first shown, once shown and after a new caption.
  EXPECT_EQ(Face(&frame)->text(QAccessible::Name), "Main");
  frame.Show();
  EXPECT_EQ(Face(&frame)->text(QAccessible::Name), "Main");
  frame.SetCaption(QStringLiteral("Renamed"));
  EXPECT_EQ(Face(&frame)->text(QAccessible::Name), "Renamed");

  forms::Form dialog;
  dialog.SetCaption(QStringLiteral("Finished"));
  ASSERT_EQ(Face(&dialog)->role(), QAccessible::Window);  // its face exists before it says what it is
  dialog.SetDialog(true);
  EXPECT_EQ(Face(&dialog)->role(), QAccessible::Dialog);
  EXPECT_EQ(Face(&dialog)->text(QAccessible::Name), "Finished");
}

TEST(Notice, IsANotificationShownAnewWithEachText) {
  forms::Form form;
  auto* notice = new forms::Notice(&form);
  form.Show();
  EXPECT_EQ(Face(notice)->role(), QAccessible::Notification);
  EXPECT_FALSE(notice->isVisible()) << "nothing to announce yet";
  EXPECT_EQ(notice->focusPolicy(), Qt::NoFocus);
  for (const QString& text : {QStringLiteral("Score: 1. Two"), QStringLiteral("Score: 2.")}) {
    notice->Announce(text);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->Text(), text);
    EXPECT_EQ(Face(notice)->text(QAccessible::Name), text);
    EXPECT_FALSE(Face(notice)->state().invisible);
  }
}

TEST(ImageAccessible, AViewWithAClickHandlerIsAButtonEnabledOrNotAndOffersPressOnlyWhileEnabled) {
  forms::ImageView clickable;
  int clicks = 0;
  clickable.SetOnClick([&clicks](QObject*) { ++clicks; });
  clickable.show();
  forms::ImageView picture;
  EXPECT_EQ(Face(&picture)->role(), QAccessible::Graphic);
  EXPECT_TRUE(Face(&picture)->actionInterface() == nullptr ||
              Face(&picture)->actionInterface()->actionNames().isEmpty());
  for (bool enabled : {true, false, true}) {
    SCOPED_TRACE(enabled);
    clickable.SetEnabled(enabled);
    EXPECT_EQ(Face(&clickable)->role(), QAccessible::Button);
    EXPECT_EQ(Face(&clickable)->state().disabled, !enabled);
    const QStringList actions = Face(&clickable)->actionInterface()->actionNames();
    EXPECT_EQ(actions, enabled ? QStringList{QAccessibleActionInterface::pressAction()} : QStringList{});
    Face(&clickable)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }
  EXPECT_EQ(clicks, 2);
}

class EditText : public testing::TestWithParam<const char*> {};

// Every offset of the text lies in one attribute run that covers the whole text, so a screen reader
// that builds its line from the runs gets every character; the text interface reads the text itself.
TEST_P(EditText, IsReadWholeThroughTheTextInterface) {
  forms::Form form;
  auto* edit = new forms::TextField(&form);
  edit->SetBounds(10, 10, 240, 21);
  const QString text = QString::fromUtf8(GetParam());
  edit->SetText(text);
  form.Show();
  QAccessibleInterface* face = Face(edit);
  EXPECT_EQ(face->role(), QAccessible::EditableText);
  EXPECT_TRUE(face->state().readOnly);
  EXPECT_EQ(face->text(QAccessible::Value), text);
  QAccessibleTextInterface* t = face->textInterface();
  ASSERT_NE(t, nullptr);
  const int count = static_cast<int>(text.size());
  EXPECT_EQ(t->characterCount(), count);
  EXPECT_EQ(t->text(0, count), text);
  EXPECT_EQ(t->text(0, -1), text);
  EXPECT_EQ(t->text(-5, count + 5), text) << "offsets outside the text are clamped";
  int previous_left = -1;
  for (int offset = 0; offset <= count; ++offset) {
    SCOPED_TRACE(offset);
    int start = -2, end = -2;
    t->attributes(offset, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, count);
    if (offset < count) {
      const QRect r = t->characterRect(offset);
      EXPECT_GT(r.left(), previous_left);
      EXPECT_TRUE(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(r.center()));
      EXPECT_EQ(t->offsetAtPoint(r.center()) >= offset && t->offsetAtPoint(r.center()) <= offset + 1, true);
      previous_left = r.left();
    }
  }
  int start = 0, end = 0;
  t->attributes(count + 1, &start, &end);
  EXPECT_EQ(start, -1) << "no run past the end";
  if (count >= 2) {
    t->setSelection(0, 1, count);
    EXPECT_EQ(t->selectionCount(), 1);
    t->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, count));
    t->removeSelection(0);
    EXPECT_EQ(t->selectionCount(), 0);
  }
  t->setCursorPosition(count);
  EXPECT_EQ(t->cursorPosition(), count);
  EXPECT_EQ(edit->Text(), text) << "reading changed nothing";
}

INSTANTIATE_TEST_SUITE_P(Table, EditText,
                         testing::Values("pellarin@example.org", "https://pellarin.example.org/", "x", "",
                                         "two  blanks and an end blank "));

TEST(EditText, IsNamedByItsLabel) {
  forms::Form form;
  auto* edit = new forms::TextField(&form);
  auto* label = new forms::Label(&form);
  label->SetCaption(QStringLiteral("email:"));
  label->SetFocusControl(edit);
  EXPECT_EQ(Face(edit)->text(QAccessible::Name), "email:");
}

}  // namespace
