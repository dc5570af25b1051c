#pragma once

#include "ui/framework/templates.h"

// Sets of control kinds: which controls an accessor or a robot action takes.
namespace ui::framework {

using KindSet = unsigned;

constexpr KindSet KindBit(ControlKind kind) { return 1u << static_cast<unsigned>(kind); }

constexpr bool IsOneOf(ControlKind kind, KindSet kinds) { return (KindBit(kind) & kinds) != 0; }

namespace Kinds {
inline constexpr KindSet Any = ~0u;
inline constexpr KindSet Buttons = KindBit(ControlKind::PushButton) |
                                   KindBit(ControlKind::RadioButton) |
                                   KindBit(ControlKind::CheckBox);
inline constexpr KindSet Clickable = Buttons | KindBit(ControlKind::Link);
inline constexpr KindSet Edit = KindBit(ControlKind::Edit);
// The controls the user types into: edits and a combo's edit field.
inline constexpr KindSet Typing = Edit | KindBit(ControlKind::ComboBox);
inline constexpr KindSet List = KindBit(ControlKind::ListView);
inline constexpr KindSet Combo = KindBit(ControlKind::ComboBox) | KindBit(ControlKind::ComboList);
inline constexpr KindSet Tab = KindBit(ControlKind::Tab);
inline constexpr KindSet Progress = KindBit(ControlKind::Progress);
inline constexpr KindSet Link = KindBit(ControlKind::Link);
inline constexpr KindSet Web = KindBit(ControlKind::WebBrowser);
// The controls a dialog gives the focus to when it starts (its tab stops):
// not labels, pictures, progress bars or the web page.
inline constexpr KindSet TakesFocus =
    Any & ~(KindBit(ControlKind::Static) | KindBit(ControlKind::Picture) | Progress | Web);
}  // namespace Kinds

}  // namespace ui::framework
