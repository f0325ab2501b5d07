/*
 * Chooses the interface face from the language index and loads the fixed font table in that face
 * into a paint manager. FaceForLanguage and HasOwnFace must name the same three indices, because
 * ChangeOnSwitch relies on HasOwnFace to tell whether a switch keeps the face, while AllFaces
 * walks every index through FaceForLanguage.
 */
#include "app/InterfaceFonts.h"

#include "ui/PaintManager.h"

#include <algorithm>
#include <array>

namespace InterfaceFonts {

namespace {

// The interface's languages, by index (Language.config's order).
constexpr int kLanguages = 16;

// One font the layouts ask for by its id.
struct FontRow {
    int id;
    int size;
    bool bold;
    bool underline;
};

constexpr std::array<FontRow, 13> kFonts{{
    {0, 15, false, false},
    {1, 14, false, true},
    {2, 18, false, false},
    {3, 30, false, false},
    {4, 16, false, false},
    {5, 20, false, false},
    {6, 22, false, false},
    {7, 14, false, false},
    {8, 12, false, false},
    {9, 11, false, false},
    {10, 10, false, false},
    {11, 28, false, false},
    {50, 18, true, false},
}};

bool HasOwnFace(int index)
{
    return index == 15 || index == 0 || index == 2;
}

} // namespace

std::string FaceForLanguage(int languageIndex)
{
    switch (languageIndex) {
    case 15:
        return "Noto Sans Thai";
    case 0:
        return "汉仪菱心体简";
    case 2:
        return "Noto Sans CJK TC Regular";
    default:
        return "Verdana Unicode MS";
    }
}

std::vector<std::string> AllFaces()
{
    std::vector<std::string> faces;
    // Keeps the first-seen order: the faces of index 0, then 1 (the shared face), 2 and 15.
    for (int language = 0; language < kLanguages; ++language)
        if (std::string face = FaceForLanguage(language); std::find(faces.begin(), faces.end(), face) == faces.end())
            faces.push_back(std::move(face));
    return faces;
}

std::vector<FaceFamilies> FaceSubstitutes()
{
    return {
        {"汉仪菱心体简", {"Noto Sans CJK SC"}},
        {"Noto Sans CJK TC Regular", {"Noto Sans CJK TC"}},
        {"Verdana Unicode MS", {"Noto Sans", "Noto Sans CJK JP"}},
    };
}

bool ChangeOnSwitch(int previousIndex, int index)
{
    // Example: 3 to 5 stays on the shared face and gives false; 3 to 0, 0 to 3 or -1 to 3 all give
    // true.
    return HasOwnFace(index) || previousIndex == -1 || HasOwnFace(previousIndex);
}

void Apply(ui::PaintManager& manager, const std::string& face)
{
    // Both the window's and the shared fonts are emptied first, so no font of the previous face is
    // left behind.
    manager.RemoveAllFonts();
    ui::PaintManager::RemoveAllSharedFonts();
    for (const FontRow& row : kFonts)
        manager.AddFont(row.id, {face, row.size, row.bold, row.underline, false}, false, true);
    manager.SetDefaultFont({face, 14, false, false, false}, true);
}

} // namespace InterfaceFonts
