#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class PaintManager;
}

// The interface fonts: one face for all of them, chosen by the language, in
// the sizes the layouts ask for by font id; shared by every window.
namespace InterfaceFonts {

// The face of a language index: Thai (15), Simplified Chinese (0),
// Traditional Chinese (2) have their own; every other language the same.
std::string FaceForLanguage(int languageIndex);
// The faces of all the languages, each once.
std::vector<std::string> AllFaces();
// Whether switching languages changes the face (the previous index is -1
// before the first language, so the first switch always sets the fonts).
bool ChangeOnSwitch(int previousIndex, int index);
// The installed families each face is drawn with, in order: the faces
// are the skin's names, the families those of the Noto fonts the program
// depends on ("Noto Sans Thai" is itself a family, loaded from "Font/"
// beside the program or the system's). A later family gives the glyphs an earlier one lacks (the
// Latin face takes kana and Hangul from the Japanese CJK family).
struct FaceFamilies {
    std::string_view face;
    std::vector<std::string> families;
};
std::vector<FaceFamilies> FaceSubstitutes();
// Replaces the window's own and all shared fonts by the table in `face`,
// 14-pixel normal as the default.
void Apply(ui::PaintManager& manager, const std::string& face);

} // namespace InterfaceFonts
