// Creating a window through the application: the reference, the main window,
// the stored description and the creation event.
#include <gtest/gtest.h>

#include "forms/application.h"
#include "protokoll/classes/description_reader.h"
#include "protokoll/rtl/exceptions.h"
#include "recording_toolkit.h"
#include "test_forms.h"

namespace {

using forms_test::TPlainForm;

class CreateForm : public testing::Test {
 protected:
  CreateForm() {
    forms_test::RegisterPlainForm();
    forms::Application = &application_;
  }
  ~CreateForm() override {
    TPlainForm::on_form_create = nullptr;
    forms::Application = nullptr;
  }

  forms_test::RecordingToolkit toolkit_;
  forms::TApplication application_;
};

// A window whose constructor fails after looking at the reference.
class TFailingForm : public forms::TForm {
 public:
  static inline TFailingForm** reference = nullptr;
  explicit TFailingForm(classes::TComponent* owner) : forms::TForm(owner) {
    reference_was_this = *reference == this;
    throw rtl::Exception("Konstruktor gescheitert");
  }
  static inline bool reference_was_this = false;
};

TEST_F(CreateForm, SetsTheReferenceBeforeConstructionAndClearsItWhenConstructionFails) {
  TFailingForm* form = nullptr;
  TFailingForm::reference = &form;

  EXPECT_THROW(application_.CreateForm(form), rtl::Exception);

  EXPECT_TRUE(TFailingForm::reference_was_this);
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(application_.ComponentCount(), 0u);
  EXPECT_EQ(application_.MainForm(), nullptr);
}

TEST_F(CreateForm, ClearsTheReferenceAndFreesTheWindowWithoutAStoredDescription) {
  forms_test::TMissingForm* form = nullptr;
  const int destroyed_before = forms_test::TMissingForm::destroyed;

  try {
    application_.CreateForm(form);
    FAIL() << "no EResNotFound";
  } catch (const classes::EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Ressource TMissingForm nicht gefunden");
  }

  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(forms_test::TMissingForm::destroyed, destroyed_before + 1);
  EXPECT_EQ(application_.ComponentCount(), 0u);
  EXPECT_EQ(application_.MainForm(), nullptr);
}

TEST_F(CreateForm, ReadsTheDescriptionThenFiresTheCreationEventOnce) {
  std::string edit_parent;
  TPlainForm::on_form_create = [&](TPlainForm& form) {
    edit_parent = form.Edit1->Parent() == &form ? "the window" : "another";
    form.Edit1->SetText("Starttext");
  };
  TPlainForm* form = nullptr;

  application_.CreateForm(form);

  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->form_creates, 1);
  EXPECT_EQ(edit_parent, "the window");
  EXPECT_EQ(form->Edit1->Text(), "Starttext");
  EXPECT_EQ(form->Caption(), "Fenster");
  EXPECT_EQ(form->Font().Color(), forms::clWindowText);
  EXPECT_EQ(form->Font().Height(), -11);
  EXPECT_EQ(form->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(form->Button1->Caption(), "Schreiben");
  EXPECT_EQ(form->Button1->TabOrder(), 1);
  EXPECT_TRUE(form->Button1->OnClick());
  EXPECT_FALSE(form->Button2->OnClick());
  EXPECT_EQ(form->Controls(), (std::vector<forms::TControl*>{form->Label1, form->Edit1,
                                                             form->Button2, form->Button1}));
  EXPECT_EQ(application_.MainForm(), form);
  EXPECT_FALSE(form->Visible());
}

TEST_F(CreateForm, ShowsAnExceptionOfTheCreationEventAndGoesOn) {
  TPlainForm::on_form_create = [](TPlainForm&) { throw rtl::EInOutError(5); };
  TPlainForm* form = nullptr;

  application_.CreateForm(form);

  ASSERT_NE(form, nullptr);
  EXPECT_EQ(application_.MainForm(), form);
  ASSERT_EQ(toolkit_.boxes.size(), 1u);
  EXPECT_EQ(toolkit_.boxes[0].text, "Dateizugriff verweigert.");
  EXPECT_EQ(toolkit_.boxes[0].kind, forms::MessageBoxKind::kStop);
}

TEST_F(CreateForm, KeepsTheFirstWindowAsTheMainWindow) {
  TPlainForm* first = nullptr;
  TPlainForm* second = nullptr;
  application_.CreateForm(first);
  application_.CreateForm(second);

  EXPECT_NE(first, second);
  EXPECT_EQ(application_.MainForm(), first);
}

}  // namespace
