#pragma once

#include <string>
#include <string_view>

#include "catalog/catalog_api.h"
#include "env/env_entry.h"

// The feedback form's rules: what must be filled in before it is sent, and
// the request it becomes.
namespace catalog {

// The form as its controls hold it, untrimmed.
struct FeedbackForm {
    std::string type;  // the chosen question type; empty when none is chosen
    std::string linkman;
    std::string linkmail;
    bool important = false;  // the second importance choice
    bool emergent = false;   // the second urgency choice
    std::string desc;        // line breaks as "\r\n"
};

// The first check a form fails, in the order they are made.
enum class FeedbackProblem {
    None,
    NoType,
    NoLinkman,
    NoLinkmail,
    InvalidLinkmail,
    NoDesc,
};

// True when the text holds the character '@' anywhere (a GBK character's
// second byte 0x40 is no '@'); nothing else is checked.
bool IsValidMailAddress(std::string_view text);

FeedbackProblem FirstFeedbackProblem(const FeedbackForm& form);

// The request's values: the form with the environment it reports from.
CatalogApi::Feedback FeedbackRequest(const FeedbackForm& form, const env::EnvEntry& environment);

}  // namespace catalog
