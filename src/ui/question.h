#pragma once

#include "catalog/feedback_form.h"
#include "ui/framework/dialog.h"

namespace ui {

// The feedback form: a question type, a contact, importance and urgency and a
// description, sent to the catalogue's operators with the current
// environment's versions. A failed send keeps the form for another try.
class question : public framework::Dialog {
  public:
    question();

  protected:
    bool OnInitDialog() override;
    // Enter never presses a button here; in the description it adds a line
    // break at the end of the text.
    bool PreTranslateKey(framework::Key key) override;

  private:
    void OnSubmit();
    catalog::FeedbackForm ReadForm() const;
    void AppendLineBreakToDescription();
};

}  // namespace ui
