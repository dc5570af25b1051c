// Real message boxes, answered and read in-process by a CBT hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "test_dialog.h"
#include "ui/framework/templates.h"
#include "ui/framework/win32/message_box.h"
#include "ui/framework/win32/message_box_answerer.h"
#include "ui/framework/win32/screenshot.h"

namespace ui::framework::win32 {
namespace {

using support::MessageAnswer;
using support::MessageKind;

// One parameter set: the box kind to show, the button id the answerer presses, the answer
// ShowMessageBox must return for that press, and the button texts the box must show.
struct BoxCase {
    const char* name;
    MessageKind kind;
    int press;
    MessageAnswer answer;
    std::vector<std::string> buttons;  // as a Chinese system names them
};

// Each name becomes the test's suffix through the instantiation's name generator and the
// screenshot's name, so it must be unique and a valid test identifier.
const BoxCase kBoxes[] = {
    {"WarningOk", MessageKind::Warning, IDOK, MessageAnswer::Ok, {"确定"}},
    {"QuestionYes", MessageKind::Question, IDYES, MessageAnswer::Yes, {"是(&Y)", "否(&N)"}},
    {"QuestionNo", MessageKind::Question, IDNO, MessageAnswer::No, {"是(&Y)", "否(&N)"}},
};

// GBK with a line break and a character whose second byte is a backslash.
constexpr const char* kText = "请先关闭Creo程序！\r\n誠：D:\\PTC\\插件\\";

// Keeps only the texts, in the order the box holds its buttons, so they compare as a whole vector
// with BoxCase::buttons.
std::vector<std::string> ButtonTexts(const MessageBoxContent& box) {
    std::vector<std::string> texts;
    for (const MessageBoxButton& button : box.buttons) texts.push_back(button.text);
    return texts;
}

class MessageBoxes : public testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxes, ShowTheGbkTextWithChineseButtonsAndReturnTheAnswer) {
    const BoxCase& c = GetParam();
    // The answerer calls this for each box it sees: it saves a screenshot only when ShotPath gives
    // a path, then returns the button id to press.
    MessageBoxAnswerer answerer([&](HWND box, const MessageBoxContent&) {
        if (const std::string shot = ShotPath(std::string("box_") + c.name); !shot.empty()) {
            EXPECT_TRUE(SaveScreenshot(box, shot));
        }
        return c.press;
    });
    EXPECT_EQ(ShowMessageBox(nullptr, "qvx", kText, c.kind), c.answer);
    // Seen() records each box the answerer handled; exactly one means a single box was shown.
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const MessageBoxContent& seen = answerer.Seen().front();
    EXPECT_EQ(seen.caption, "qvx");
    EXPECT_EQ(seen.text, kText);
    EXPECT_EQ(ButtonTexts(seen), c.buttons);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageBoxes, testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

// A system in another language names the buttons its own way; the box
// renames them.
TEST(MessageBoxesInEnglish, StillReadAsOnAChineseSystem) {
    // The thread's UI language and locale are saved here and put back before the first ASSERT,
    // since a failing ASSERT returns from the test and would leave the thread in English for later
    // tests.
    const LANGID before = GetThreadUILanguage();
    const LCID localeBefore = GetThreadLocale();
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
    MessageBoxAnswerer answerer([](HWND, const MessageBoxContent&) { return IDNO; });
    EXPECT_EQ(ShowMessageBox(nullptr, "qvx", kText, MessageKind::Question), MessageAnswer::No);
    SetThreadUILanguage(before);
    SetThreadLocale(localeBefore);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(ButtonTexts(answerer.Seen().front()), (std::vector<std::string>{"是(&Y)", "否(&N)"}));
}

}  // namespace
}  // namespace ui::framework::win32
