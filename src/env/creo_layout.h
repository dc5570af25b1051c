#pragma once

#include <string>
#include <string_view>

// The standard layout of a Creo installation around its program file:
//
//   D:\PTC\Creo 2.0\Parametric\bin\parametric.exe
//   D:\PTC\Creo 2.0\Parametric\install\nt\parametric.ico
//   D:\PTC\Creo 2.0\Common Files\M110\         (older releases: one Mxxx folder)
//   D:\PTC\Creo 10.0.0.0\Common Files\         (newer releases: the folder itself)
//
// used to fill the environment form's empty fields once the program is known.
namespace env {

// The version folder beside an existing program file in that layout, with a
// trailing backslash: "Common Files\" itself, or its Mxxx folder when that is
// its only folder. Empty when the program or the folder does not exist, or
// the program is not in a "Parametric\bin" folder.
std::string GuessVersionFolder(std::string_view program);

// The icon file beside an existing program file in that layout; empty when
// either does not exist.
std::string GuessIconFile(std::string_view program);

}  // namespace env
