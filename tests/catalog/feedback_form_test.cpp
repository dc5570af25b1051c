/*
 * Tests the feedback form's checks and the request built from it. Each case takes a form that
 * passes every check, changes it one way and expects FirstFeedbackProblem to report only the first
 * problem in its checking order: type, contact name, e-mail (missing, then invalid), description.
 * Separate tests pin that IsValidMailAddress wants a whole '@' character, and that FeedbackRequest
 * copies the form's texts exactly as typed along with the environment's bitness and versions.
 */
#include "catalog/feedback_form.h"

#include <gtest/gtest.h>

namespace {

using catalog::FeedbackForm;
using catalog::FeedbackProblem;

// Every field is filled and valid, so in each case the change alone decides the outcome.
FeedbackForm Filled() {
    FeedbackForm form;
    form.type = "软件问题";
    form.linkman = "张三";
    form.linkmail = "z@example.com";
    form.desc = "无法安装";
    return form;
}

struct ProblemCase {
    const char* what;
    void (*change)(FeedbackForm&);
    FeedbackProblem expected;
};

// Only an empty text counts as missing: a single blank passes as a contact name or description,
// and "@" alone passes as an e-mail address.
const ProblemCase kProblems[] = {
    {"nothing filled in", [](FeedbackForm& f) { f = {}; }, FeedbackProblem::NoType},
    {"no type, the rest filled", [](FeedbackForm& f) { f.type.clear(); }, FeedbackProblem::NoType},
    {"no contact name", [](FeedbackForm& f) { f.linkman.clear(); }, FeedbackProblem::NoLinkman},
    {"one blank as contact name", [](FeedbackForm& f) { f.linkman = " "; }, FeedbackProblem::None},
    {"no e-mail and no description",
     [](FeedbackForm& f) {
         // Both fields are empty, but the e-mail check comes first, so NoLinkmail is expected
         // instead of NoDesc.
         f.linkmail.clear();
         f.desc.clear();
     },
     FeedbackProblem::NoLinkmail},
    {"e-mail without @", [](FeedbackForm& f) { f.linkmail = "z.example.com"; },
     FeedbackProblem::InvalidLinkmail},
    {"@ alone", [](FeedbackForm& f) { f.linkmail = "@"; }, FeedbackProblem::None},
    {"bad e-mail and no description",
     [](FeedbackForm& f) {
         // An address that is present but invalid is reported before the missing description.
         f.linkmail = "z";
         f.desc.clear();
     },
     FeedbackProblem::InvalidLinkmail},
    {"no description", [](FeedbackForm& f) { f.desc.clear(); }, FeedbackProblem::NoDesc},
    {"a blank description", [](FeedbackForm& f) { f.desc = " "; }, FeedbackProblem::None},
};

TEST(FeedbackForm, ChecksStopAtTheFirstProblemInTheirOrder) {
    for (const ProblemCase& c : kProblems) {
        FeedbackForm form = Filled();
        c.change(form);
        EXPECT_EQ(catalog::FirstFeedbackProblem(form), c.expected) << c.what;
    }
}

TEST(FeedbackForm, MailAddressNeedsAnAtCharacterNotAnAtByte) {
    // Pins the source encoding of the literal, so that the cases below really test a character
    // whose second byte is '@'.
    ASSERT_EQ(std::string("丂"), "\x81\x40");  // '@' as the second byte of a character
    EXPECT_TRUE(catalog::IsValidMailAddress("@"));
    EXPECT_TRUE(catalog::IsValidMailAddress("张三@"));
    EXPECT_TRUE(catalog::IsValidMailAddress("丂@"));
    EXPECT_FALSE(catalog::IsValidMailAddress(""));
    EXPECT_FALSE(catalog::IsValidMailAddress("丂"));
    EXPECT_FALSE(catalog::IsValidMailAddress("zhang.example.com"));
}

TEST(FeedbackForm, RequestCarriesTheFormAsTypedAndTheEnvironment) {
    FeedbackForm form = Filled();
    // Blanks around the name and CRLF line ends in the description are expected to reach the
    // request unchanged, with no trimming.
    form.linkman = " 张三 ";
    form.important = true;
    form.desc = "第一行\r\n第二行\r\n";
    env::EnvEntry environment;
    environment.bit = 64;
    environment.vb = "Creo7.0";
    environment.vs = "M060";
    const catalog::CatalogApi::Feedback request = catalog::FeedbackRequest(form, environment);
    EXPECT_EQ(request.type, "软件问题");
    EXPECT_EQ(request.linkman, " 张三 ");
    EXPECT_EQ(request.linkmail, "z@example.com");
    EXPECT_TRUE(request.important);
    // emergent is never set on the form, so it must stay false in the request.
    EXPECT_FALSE(request.emergent);
    EXPECT_EQ(request.desc, "第一行\r\n第二行\r\n");
    EXPECT_EQ(request.bit, 64);
    EXPECT_EQ(request.vb, "Creo7.0");
    EXPECT_EQ(request.vs, "M060");
}

}  // namespace
