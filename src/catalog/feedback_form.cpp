/*
 * Checks the feedback form in a fixed order and turns it into the request's values, adding the
 * environment's bitness and Creo versions.
 */
#include "catalog/feedback_form.h"

#include "support/gbk_text.h"

namespace catalog {

bool IsValidMailAddress(std::string_view text) {
    // Steps one whole GBK character at a time, so only bytes that start a character are compared
    // with '@'.
    for (std::size_t at = 0; at < text.size(); at += support::GbkCharacterLength(text, at))
        if (text[at] == '@') return true;
    return false;
}

FeedbackProblem FirstFeedbackProblem(const FeedbackForm& form) {
    // The first failing check is returned, so a form with no type and no description reports
    // NoType; blank text counts as filled, as nothing is trimmed.
    if (form.type.empty()) return FeedbackProblem::NoType;
    if (form.linkman.empty()) return FeedbackProblem::NoLinkman;
    if (form.linkmail.empty()) return FeedbackProblem::NoLinkmail;
    if (!IsValidMailAddress(form.linkmail)) return FeedbackProblem::InvalidLinkmail;
    if (form.desc.empty()) return FeedbackProblem::NoDesc;
    return FeedbackProblem::None;
}

CatalogApi::Feedback FeedbackRequest(const FeedbackForm& form, const env::EnvEntry& environment) {
    CatalogApi::Feedback feedback;
    feedback.type = form.type;
    feedback.linkman = form.linkman;
    feedback.linkmail = form.linkmail;
    feedback.important = form.important;
    feedback.emergent = form.emergent;
    feedback.desc = form.desc;
    feedback.bit = environment.bit;
    feedback.vb = environment.vb;
    feedback.vs = environment.vs;
    return feedback;
}

}  // namespace catalog
